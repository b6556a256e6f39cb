/*
 * Makes the shell's four panes known by calling each one's own Register in turn.
 */
#include "shell/panes/ShellPanes.h"

#include "shell/panes/frmAbout.h"
#include "shell/panes/frmDSN.h"
#include "shell/panes/frmOptions.h"
#include "shell/panes/frmWelcome.h"

void RegisterShellPanes()
{
    frmWelcome::Register();
    frmAbout::Register();
    frmOptions::Register();
    frmDSN::Register();
}
