/*
 * Assembles a plain-text error report from fields that the caller fills in, and supplies the
 * heading, file name and mail link that go with it. Text copies the fields unchanged, so whatever
 * must stay hidden has to be masked before they are set. The static members need no report and
 * take the title and the support address from AppInfo.
 */
#include "core/errors/ErrorReport.h"

#include "core/AppInfo.h"

#include <QLocale>
#include <QUrlQuery>

namespace {
const QString CrLf = QStringLiteral("\r\n");
const QString Tab = QStringLiteral("\t");
// As wide as a label, so that later call stack entries line up under the first one after their
// TAB.
const QString Indent = QString(14, QLatin1Char(' '));
}

QString ErrorReport::Text(const QDateTime &now) const
{
    QString text = QStringLiteral("Application:  ") + Tab + application + CrLf +
                   QStringLiteral("Version:      ") + Tab + version + CrLf + CrLf +
                   QStringLiteral("Sys Info:     ") + Tab + systemInfo + CrLf + CrLf +
                   QStringLiteral("Error No:     ") + Tab + errorNumber + CrLf +
                   QStringLiteral("Description:  ") + Tab + description + CrLf +
                   QStringLiteral("Additional:   ") + Tab + additional + CrLf + CrLf +
                   QStringLiteral("Trapped In:   ") + Tab + trappedIn + CrLf +
                   QStringLiteral("Call Stack:   ");
    // Each entry is followed by the indent of the next one; the indent after
    // the last entry is taken back.
    for (const QString &entry : callStack)
        text += Tab + entry + CrLf + Indent;
    // After entries a and b the text ends with b, a line break and the indent, and chop takes
    // those last 14 characters off. An empty stack has added no indent, so there is nothing to
    // take back.
    if (callStack.isEmpty())
        text += Tab + QStringLiteral("Empty");
    else
        text.chop(Indent.size());
    const QLocale locale = QLocale::system();
    text += CrLf + CrLf + QStringLiteral("Date:         ") + Tab + locale.toString(now.date(), QLocale::LongFormat) +
            QLatin1Char(' ') + locale.toString(now.time(), QLocale::LongFormat) + CrLf + CrLf +
            QStringLiteral("Comments:") + CrLf;
    return text;
}

QString ErrorReport::PrintHeading() { return AppInfo::Title() + QStringLiteral(" - Unexpected Error Report"); }

QString ErrorReport::DefaultFileName() { return AppInfo::Title() + QStringLiteral(" Error Report.txt"); }

QUrl ErrorReport::MailUrl()
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(AppInfo::SupportEmail());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("RODI Vadeduvuvarir Error Report"));
    query.addQueryItem(QStringLiteral("body"), QStringLiteral("Paste Error text here and comments after"));
    // The URL takes the query as it is now, so items have to be added before this call.
    url.setQuery(query);
    return url;
}
