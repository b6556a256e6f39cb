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
// - the values themselves: every password a statement of this run carried,
//   or the first net found in the same text, is masked wherever it stands,
//   so that a driver message echoing it, or a form the first net does not
//   know, shows it no more.
//
// A value that runs to the end of a driver's message stops before the error
// numbers that close it ("(19) (#19)"), which stay readable.
//
// An empty password stays empty; any other becomes the same eight asterisks,
// so its length is not told either.
QString MaskPasswords(const QString &text);

// The same with further secret values, such as those of the statement that
// failed, masked as well.
QString MaskPasswords(const QString &text, const QStringList &secrets);

// One line of a catalog text file as a check or an error shows it, or the
// line ID the reader took from it: a line whose line ID starts with USER or
// DBPRV (any letter case) has its password hidden where its values are cut
// by commas alone and each reads whole, so that the password is told by its
// place; otherwise everything after the line ID is hidden, whatever follows
// it (another separator, a quote, a letter, nothing). Any other line stays
// as it is.
QString MaskCatalogTextLine(const QString &line);

// The password values the first net finds in a text, as stored (quotes
// removed, doubled quotes single again) and as they stand there.
QStringList PasswordLiterals(const QString &text);

// Remembers a password that a statement of this run carries.
void RememberSecret(const QString &value);
