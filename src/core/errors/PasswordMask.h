#pragma once

#include <QString>

// Hides the stored passwords in SQL text before it reaches the screen, an
// error report or the clipboard: the values of USER_PASSWORD and
// DATABASE_PASSWORD become asterisks where a statement assigns or compares
// them (as in a SET clause) and in the VALUES list of an INSERT, at the
// position of that column in the column list (or in the table's own column
// order when the statement names no columns). An empty password stays empty;
// any other is shown as the same eight asterisks, so its length is not told
// either. Text that holds no such statement is returned unchanged.
QString MaskPasswords(const QString &text);
