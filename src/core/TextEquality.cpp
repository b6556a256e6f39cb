#include "core/TextEquality.h"

#include "core/CatalogNames.h"
#include "core/CatalogSchema.h"
#include "core/dao/Database.h"
#include "core/modDatabase.h"

#include <exception>

namespace {

// The ASCII letters of text in the other case: what SQLite's NOCASE, like
// most data sources that ignore case, folds; other letters it leaves alone.
QString OtherCase(QStringView text)
{
    QString flipped = text.toString();
    for (QChar &c : flipped) {
        const char16_t unit = c.unicode();
        if (unit >= u'A' && unit <= u'Z')
            c = QChar(static_cast<char16_t>(unit + (u'a' - u'A')));
        else if (unit >= u'a' && unit <= u'z')
            c = QChar(static_cast<char16_t>(unit - (u'a' - u'A')));
    }
    return flipped;
}

}

TextEquality TextEquality::IgnoringCase()
{
    TextEquality equality;
    equality.ignoresCase_ = true;
    return equality;
}

TextEquality TextEquality::Probe(Database &db)
{
    const QString sought = OtherCase(QString::fromLatin1(CatalogSchema::AdminUser));
    try {
        Recordset found = db.OpenRecordset(QStringLiteral("SELECT USER_NAME FROM KX_USER WHERE USER_NAME = ") +
                                           modDatabase::SQLLiteral(sought));
        // A row stored as sought says nothing: a data source that tells
        // cases apart finds it too.
        for (; !found.EOF_(); found.MoveNext())
            if (found.Fields(0).Text() != sought)
                return IgnoringCase();
    } catch (const std::exception &) {
        // No catalog to ask: nothing is looked up in it either.
    }
    return {};
}

bool TextEquality::Equal(QStringView a, QStringView b) const
{
    if (!ignoresCase_)
        return a == b;
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (CatalogNames::FoldedAscii(a[i].unicode()) != CatalogNames::FoldedAscii(b[i].unicode()))
            return false;
    return true;
}

QString TextEquality::Key(const QString &text) const
{
    if (!ignoresCase_)
        return text;
    QString key = text;
    for (QChar &c : key)
        c = QChar(CatalogNames::FoldedAscii(c.unicode()));
    return key;
}

void TextEquality::AppendKey(QString &key, QStringView text) const
{
    const auto size = static_cast<quint32>(text.size());
    key += QChar(static_cast<char16_t>(size >> 16));
    key += QChar(static_cast<char16_t>(size & 0xFFFF));
    if (!ignoresCase_) {
        key += text;
        return;
    }
    for (const QChar c : text)
        key += QChar(CatalogNames::FoldedAscii(c.unicode()));
}
