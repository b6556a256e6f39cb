#pragma once

#include <QString>

// The question that opens every drop: move the dragged objects, copy them,
// or leave them where they are. It opens where the user last left it.
namespace frmMoveCopy {

// The action of every transfer routine; the routines also take AskFirst.
enum MoveCopyAnswer { AskFirst = -1, Cancel = 0, Move = 1, Copy = 2 };

// Move, Copy or Cancel; never AskFirst.
int Query(const QString &prompt);

}
