#pragma once

#include "core/dao/Workspace.h"

// The one workspace through which every data source is opened, named
// "Tolvaris Administrator". The main window creates it at start-up.
Workspace &ODBCWorkspace();
