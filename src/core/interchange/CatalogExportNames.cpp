#include "core/interchange/CatalogExportNames.h"

#include "core/dao/Database.h"
#include "core/dao/DriverText.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RowCursor.h"
#include "core/modDatabase.h"

#include <QHash>

namespace {

// One row's names as one text, a Null apart from an empty name.
QString Key(const QList<QVariant> &names)
{
    QString key;
    for (const QVariant &name : names) {
        if (name.isNull()) {
            key += QLatin1Char('N');
            continue;
        }
        const QString text = name.toString();
        key += QLatin1Char('T') + QString::number(text.size()) + QLatin1Char(':') + text;
    }
    return key;
}

}

CatalogExportNames::CatalogExportNames(const CatalogText::Block &block, const QList<Recordset::Column> &columns)
    : block_(block)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (CatalogText::NameColumns().contains(columns[i].name, Qt::CaseInsensitive))
            columns_ << i;
    }
}

void CatalogExportNames::Add(const RowCursor &row)
{
    if (columns_.isEmpty())
        return;
    QList<QVariant> names;
    names.reserve(columns_.size());
    for (const int i : std::as_const(columns_))
        names << row.Value(i);
    for (const QVariant &name : std::as_const(names)) {
        if (!name.isNull() && name.toString().contains(QChar(u'\0')))
            Refuse(names, QStringLiteral("a name holds a NUL character, which the import takes in no name"));
    }
    rows_ << std::move(names);
}

void CatalogExportNames::Check(Database &db)
{
    if (rows_.isEmpty())
        return;
    QStringList names;
    for (const int i : std::as_const(columns_))
        names << block_.columns.value(i);
    QStringList terms;
    terms.reserve(rows_.size());
    for (const QList<QVariant> &row : std::as_const(rows_)) {
        QStringList equal;
        for (int k = 0; k < row.size(); ++k) {
            equal << (row[k].isNull() ? names[k] + QStringLiteral(" IS NULL")
                                      : names[k] + QStringLiteral(" = '") + modDatabase::SQLQuote(row[k]) +
                                            QLatin1Char('\''));
        }
        terms << QLatin1Char('(') + equal.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    RowCursor found = db.OpenCursor(QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
                                    QStringLiteral(" FROM ") + block_.table + QStringLiteral(" WHERE ") +
                                    terms.join(QStringLiteral(" OR ")));
    // A name cut to another row's name finds that row: each row stored is
    // found for one row read.
    QHash<QString, int> stored;
    while (found.Next()) {
        QList<QVariant> row;
        for (int k = 0; k < names.size(); ++k)
            row << found.Value(k);
        ++stored[Key(row)];
    }
    for (const QList<QVariant> &row : std::as_const(rows_)) {
        if (--stored[Key(row)] < 0)
            Refuse(row, QStringLiteral("a name is not the one stored, which the driver read cut at a NUL character"));
    }
    rows_.clear();
}

void CatalogExportNames::Refuse(const QList<QVariant> &names, const QString &why) const
{
    QStringList shown;
    for (int k = 0; k < names.size(); ++k) {
        const QString &column = block_.columns.value(columns_[k]);
        shown << column + QStringLiteral(" '") + DriverText::ForDisplay(names[k].toString()) + QLatin1Char('\'');
    }
    throw RuntimeError(ProgramError::InvalidRowValue, ProgramError::Description(ProgramError::InvalidRowValue) +
                                                          QStringLiteral(": ") + block_.table + QStringLiteral(" row ") +
                                                          shown.join(QStringLiteral(", ")) + QStringLiteral(": ") + why);
}
