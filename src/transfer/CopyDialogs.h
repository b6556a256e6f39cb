#pragma once

// Registers the dialogs that copy a database, a table or a file definition
// inside its data source.
void RegisterCopyDialogs();
