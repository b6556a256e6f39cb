#pragma once

// Registers the users and privileges panes with the shell.
void RegisterSecurityEditors();
