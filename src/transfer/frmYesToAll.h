#pragma once

#include <QString>

// The question asked in a collection after one of its objects was not
// transferred: go on with the rest, and whether to ask again.
namespace frmYesToAll {

enum YesToAllAnswer { No = 0, Yes = 1, YesToAll = 2 };

// Yes, Yes to All or No; Esc does nothing.
int GetAnswer(const QString &prompt);

}
