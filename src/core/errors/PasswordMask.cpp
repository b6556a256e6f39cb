#include "core/errors/PasswordMask.h"

#include "core/errors/CatalogLinePasswords.h"
#include "core/errors/ConnectStringPasswords.h"
#include "core/errors/ErrorNumberSpans.h"
#include "core/errors/MaskedText.h"
#include "core/errors/SecretSearch.h"
#include "core/errors/SqlPasswordForms.h"
#include "core/errors/TextLines.h"

#include <QSet>
#include <algorithm>
#include <memory>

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

// A value that holds a line break as the texts the program gives may hold
// it: as it is and with its line breaks in each of the ways a text breaks
// its lines, and each of these as the error listing shows a driver's
// message, its carriage returns blanks.
QStringList LineBreakForms(const QString &value)
{
    if (std::none_of(value.begin(), value.end(), TextLines::EndsLine))
        return {value};
    QStringList forms;
    for (const QString &form : {value, TextLines::WithLineBreaks(value, QStringLiteral("\r\n")),
                                TextLines::WithLineBreaks(value, QStringLiteral("\n")),
                                TextLines::WithLineBreaks(value, QStringLiteral("\r"))}) {
        forms << form << TextLines::CarriageReturnsAsBlanks(form);
    }
    forms.removeDuplicates();
    return forms;
}

// Each value in each form a text may hold it: as the program gives it, and
// each of those inside an SQL literal.
QStringList SearchedForms(const QStringList &values)
{
    QStringList forms;
    for (const QString &value : values) {
        if (!HasWordPart(value))
            continue;
        for (const QString &form : LineBreakForms(value)) {
            forms << form;
            if (form.contains(QLatin1Char('\'')))
                forms << QString(form).replace(QLatin1String("'"), QLatin1String("''"));
        }
    }
    return forms;
}

// The search for the remembered values, made again only when a value is
// added: the status line masks every text it shows, and a run may remember
// many passwords.
std::unique_ptr<SecretSearch> &RememberedSearch()
{
    static std::unique_ptr<SecretSearch> search;
    return search;
}

const SecretSearch &SearchForRemembered()
{
    std::unique_ptr<SecretSearch> &search = RememberedSearch();
    if (!search)
        search = std::make_unique<SecretSearch>(SearchedForms(Remembered().values()));
    return *search;
}

// The passwords the forms of a text give away, hidden where they stand.
void GatherForms(const QString &text, const ErrorNumberSpans &numbers, MaskedText &masked, QStringList &found)
{
    SqlPasswordForms::Gather(text, numbers, masked, found);
    ConnectStringPasswords::Gather(text, numbers, masked, found);
    CatalogLinePasswords::Gather(text, CatalogLinePasswords::LineOf::AnyText, numbers, masked, found);
}

// Every value given and every value remembered, in each form a text may
// hold it, hidden wherever it stands as a whole word, but within the error
// numbers.
void HideValues(const QString &text, const ErrorNumberSpans &numbers, const QStringList &values,
                MaskedText &masked)
{
    const auto takes = [&](qsizetype start, qsizetype end) {
        return (start == 0 || !IsWordPart(text.at(start - 1))) && (end == text.size() || !IsWordPart(text.at(end))) &&
               !numbers.HoldAnywhere(start, end);
    };
    const auto hide = [&](qsizetype start, qsizetype end) { masked.Hide(start, end, HiddenPassword()); };
    SecretSearch(SearchedForms(values)).Search(text, takes, hide);
    SearchForRemembered().Search(text, takes, hide);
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
    if (value.trimmed().isEmpty() || Remembered().contains(value))
        return;
    Remembered().insert(value);
    RememberedSearch().reset();
}
