/*
 * Hands over to one register function per subsystem, in a fixed order; main runs it before it
 * builds the window.
 */
#include "app/AllPanes.h"

#include "editors/columns/ColumnEditors.h"
#include "editors/databases/DatabaseEditors.h"
#include "editors/files/FileEditors.h"
#include "editors/security/SecurityEditors.h"
#include "interchange/InterchangePanes.h"
#include "shell/panes/ShellPanes.h"
#include "transfer/Transfer.h"

void RegisterAllPanes()
{
    RegisterShellPanes();
    RegisterFileEditors();
    RegisterInterchangePanes();
    RegisterDatabaseEditors();
    RegisterColumnEditors();
    RegisterSecurityEditors();
    RegisterTransfer();
}
