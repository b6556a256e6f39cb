#include "core/errors/PasswordMask.h"

#include "core/errors/CatalogLinePasswords.h"
#include "core/errors/ConnectStringPasswords.h"
#include "core/errors/ErrorNumberSpans.h"
#include "core/errors/MaskedText.h"
#include "core/errors/SecretSearch.h"
#include "core/errors/SqlPasswordForms.h"

#include <QSet>

namespace {

QSet<QString> &Remembered()
{
    static QSet<QString> remembered;
    return remembered;
}

bool IsWordPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// A value of blanks and signs alone, as a word of the text, would be every
// such blank or sign.
bool HasWordPart(const QString &value)
{
    return std::any_of(value.begin(), value.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The passwords the forms of a text give away, hidden where they stand.
void GatherForms(const QString &text, const ErrorNumberSpans &numbers, MaskedText &masked, QStringList &found)
{
    SqlPasswordForms(text, numbers).Gather(masked, found);
    ConnectStringPasswords::Gather(text, numbers, masked, found);
    CatalogLinePasswords::Gather(text, CatalogLinePasswords::LineOf::AnyText, numbers, masked, found);
}

// Every value, in each form a text may hold it (as it is, and inside an SQL
// literal), hidden wherever it stands as a whole word, but within the
// error numbers.
void HideValues(const QString &text, const ErrorNumberSpans &numbers, const QStringList &values,
                MaskedText &masked)
{
    QStringList forms;
    const auto add = [&](const QString &value) {
        if (!HasWordPart(value))
            return;
        forms << value;
        if (value.contains(QLatin1Char('\'')))
            forms << QString(value).replace(QLatin1String("'"), QLatin1String("''"));
    };
    for (const QString &value : values)
        add(value);
    for (const QString &value : std::as_const(Remembered()))
        add(value);
    const SecretSearch search(forms);
    search.Search(
        text,
        [&](qsizetype start, qsizetype end) {
            return (start == 0 || !IsWordPart(text.at(start - 1))) &&
                   (end == text.size() || !IsWordPart(text.at(end))) && !numbers.HoldAnywhere(start, end);
        },
        [&](qsizetype start, qsizetype end) { masked.Hide(start, end, HiddenPassword()); });
}

}

const QString &HiddenPassword()
{
    static const QString hidden = QStringLiteral("********");
    return hidden;
}

QString MaskCatalogTextLine(const QString &line)
{
    const ErrorNumberSpans none;
    MaskedText masked(line);
    QStringList found;
    CatalogLinePasswords::Gather(line, CatalogLinePasswords::LineOf::CatalogFile, none, masked, found);
    ConnectStringPasswords::Gather(line, none, masked, found);
    HideValues(line, none, found, masked);
    return masked.Masked();
}

QStringList PasswordLiterals(const QString &text)
{
    const ErrorNumberSpans numbers(text);
    MaskedText masked(text);
    QStringList found;
    GatherForms(text, numbers, masked, found);
    return found;
}

QString MaskPasswords(const QString &text, const QStringList &secrets)
{
    if (text.isEmpty())
        return text;
    const ErrorNumberSpans numbers(text);
    MaskedText masked(text);
    QStringList found = secrets;
    GatherForms(text, numbers, masked, found);
    HideValues(text, numbers, found, masked);
    return masked.Masked();
}

QString MaskPasswords(const QString &text) { return MaskPasswords(text, {}); }

void RememberSecret(const QString &value)
{
    if (!value.trimmed().isEmpty())
        Remembered().insert(value);
}
