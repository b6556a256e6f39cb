#pragma once

#include <QString>
#include <QStringList>

// Hides the catalog's passwords in every text the program shows, reports,
// copies, prints or saves. Two nets, as neither alone is enough:
//
// - the form of the text: where SQL assigns, compares or inserts a password
//   column (USER_PASSWORD, DATABASE_PASSWORD, however quoted, qualified or
//   cased; =, <>, LIKE, IN, either side; VALUES or SELECT lists by position;
//   SET (a, b) = (...)), a "PWD=" or "PASSWORD=" of a connect string, and the
//   password value of a catalog text USER or DBPRV line;
// - the values themselves: every password a statement of this run carried
//   is remembered, and masked wherever it stands, so that a driver message
//   echoing it, or a form the first net does not know, shows it no more.
//
// An empty password stays empty; any other becomes the same eight asterisks,
// so its length is not told either.
QString MaskPasswords(const QString &text);

// The same with further secret values, such as those of the statement that
// failed, masked as well.
QString MaskPasswords(const QString &text, const QStringList &secrets);

// One line of a catalog text file as a check or an error shows it: a USER
// or DBPRV line (line ID in any letter case) has its password hidden, and
// when its values are cut by anything but commas (semicolons, tabs, blanks),
// so that the password cannot be told from the others, every value after
// the line ID is hidden. Any other line stays as it is.
QString MaskCatalogTextLine(const QString &line);

// The password values the first net finds in a text, as stored (quotes
// removed, doubled apostrophes single again).
QStringList PasswordLiterals(const QString &text);

// Remembers a password that a statement of this run carries.
void RememberSecret(const QString &value);
