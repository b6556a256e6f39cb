/*
 * Calls the static Register of six pane classes, so that a caller needs this one function and none
 * of the pane headers.
 */
#include "editors/security/SecurityEditors.h"

#include "editors/security/frmDBPRV.h"
#include "editors/security/frmDBPRVs.h"
#include "editors/security/frmTBLPRV.h"
#include "editors/security/frmTBLPRVs.h"
#include "editors/security/frmUser.h"
#include "editors/security/frmUsers.h"

void RegisterSecurityEditors()
{
    frmUser::Register();
    frmUsers::Register();
    frmDBPRV::Register();
    frmDBPRVs::Register();
    frmTBLPRV::Register();
    frmTBLPRVs::Register();
}
