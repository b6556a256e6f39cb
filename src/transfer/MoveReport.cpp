#include "transfer/MoveReport.h"

#include "core/AppInfo.h"
#include "core/errors/Prompt.h"

#include <QStringList>

void MoveReport::Add(const QString &target, const QString &source, const QString &why, Left left)
{
    entries_.append({target, source, why, left});
}

void MoveReport::DropSince(int mark)
{
    if (mark < entries_.size())
        entries_.resize(mark);
}

QString MoveReport::Listed(const QStringList &items)
{
    if (items.size() < 2)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

QString MoveReport::Stays(Left left)
{
    switch (left) {
    case Left::Whole:
        return QStringLiteral(" stays whole: ");
    case Left::InPart:
        return QStringLiteral(" stays in part: ");
    case Left::Unknown:
        break;
    }
    return QStringLiteral(" may stay only in part: ");
}

QString MoveReport::Text() const
{
    QString text = QStringLiteral("The Move could not be completed.\r\n");
    for (const Entry &entry : entries_)
        text += QStringLiteral("\r\n") + entry.target + QStringLiteral(" now stands, and ") + entry.source +
                Stays(entry.left) +
                entry.why + QLatin1Char('.');
    return text;
}

void MoveReport::Show() const
{
    if (!IsEmpty())
        Prompt::Current().MsgBox(Text(), Prompt::OkOnly, Prompt::Exclamation, AppInfo::Title());
}
