/*
 * Collects what a Move or a Copy left undone and words it as one message. Entries keep the order
 * they were added in, and a mark taken before a step lets DropSince take back what was added after
 * it. Text picks one headline for the whole report, then gives each entry its own sentence.
 */
#include "transfer/MoveReport.h"

#include "core/AppInfo.h"
#include "core/errors/Prompt.h"

#include <QStringList>

void MoveReport::Add(const QString &target, const QString &source, const QString &why, Left left)
{
    entries_.append({target, source, why, left});
}

void MoveReport::AddNotCarried(const QString &source, bool move)
{
    entries_.append({{}, source, {}, Left::Whole, move, false});
}

bool MoveReport::Moved() const
{
    // Add leaves the entry's move flag at its default of true, so one such entry makes the whole
    // report a Move's. An empty list counts as a Copy.
    for (const Entry &entry : entries_)
        if (entry.move)
            return true;
    return false;
}

void MoveReport::DropSince(int mark)
{
    // With 5 entries, mark 2 keeps the first 2. A mark at or past the end changes nothing; without
    // the test, resize could add blank entries.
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
    const bool moved = Moved();
    QString text = moved ? QStringLiteral("The Move could not be completed.\r\n")
                         : QStringLiteral("The Copy could not be completed.\r\n");
    for (const Entry &entry : entries_) {
        text += QStringLiteral("\r\n");
        // The data source listed the row under its parent, but the row holds
        // other names (a trailing blank, other capitals its "=" ignores, or
        // none), by which the row itself cannot be read.
        if (!entry.carried)
            text += entry.source + (moved ? QStringLiteral(" was not moved") : QStringLiteral(" was not copied")) +
                    QStringLiteral(": its row holds other names than those it was listed under.");
        else
            text += entry.target + QStringLiteral(" now stands, and ") + entry.source + Stays(entry.left) +
                    entry.why + QLatin1Char('.');
    }
    return text;
}

void MoveReport::Show() const
{
    if (!IsEmpty())
        Prompt::Current().MsgBox(Text(), Prompt::OkOnly, Prompt::Exclamation, AppInfo::Title());
}
