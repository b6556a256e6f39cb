/*
 * Has each of the four shell panes register itself through its own static Register.
 */
#include "shell/ShellPanes.h"

#include "shell/frmAbout.h"
#include "shell/frmDSN.h"
#include "shell/frmOptions.h"
#include "shell/frmWelcome.h"

void RegisterShellPanes()
{
    frmWelcome::Register();
    frmAbout::Register();
    frmOptions::Register();
    frmDSN::Register();
}
