#pragma once

#include <QString>
#include <QStringList>

// Hides the catalog's passwords in every text the program shows, reports,
// copies, prints or saves. Two nets, as neither alone is enough:
//
// - the form of the text: where SQL assigns, compares or inserts a password
//   column, a "PWD=" or "PASSWORD=" of a connect string, and the password
//   value of a catalog text USER or DBPRV line;
// - the values themselves: every password a statement of this run carried,
//   or the first net found in the same text, is masked wherever it stands as
//   a word, so that a driver message echoing it, or a form the first net
//   does not know, shows it no more. A password that holds a line break is
//   sought in every form the program gives a text: its line breaks in any
//   of the ways a text breaks its lines, and its carriage returns as the
//   blanks the error listing shows for them. A password of blanks or signs
//   alone is hidden only where it stands as a value: as a word it would
//   hide the text's own blanks and signs.
//
// Both nets read the text as it was given and hide what they find at once,
// so that what one hides never keeps the other from finding its part. The
// numbers that close a driver's message ("(19) (#19)") stay readable. Each
// net reads the text in time that grows with its length alone.
//
// An empty password stays empty; any other becomes the same eight asterisks,
// so its length is not told either.
QString MaskPasswords(const QString &text);

// The same with further secret values, such as those of the statement that
// failed, masked as well.
QString MaskPasswords(const QString &text, const QStringList &secrets);

// One line of a catalog text file as a check or an error shows it, or the
// line ID the reader took from it: the password of a USER or DBPRV line
// hidden as its values tell it (CatalogLinePasswords), and a connect
// string's password as its form tells it.
QString MaskCatalogTextLine(const QString &line);

// The password values the first net finds in a text, as stored (quotes
// removed, doubled quotes single again) and as they stand there.
QStringList PasswordLiterals(const QString &text);

// Remembers a password that a statement of this run carries.
void RememberSecret(const QString &value);

// What a hidden password shows.
const QString &HiddenPassword();
