#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

// The plain-text report of an error as the error dialog shows it, for
// printing, saving and mailing. Every value line begins with a label of 14
// characters and a TAB; line breaks are carriage return and line feed.
class ErrorReport {
public:
    QString application;
    QString version;
    QString systemInfo;
    QString errorNumber;
    QString description;
    QString additional;
    QString trappedIn;
    // Newest first.
    QStringList callStack;

    // The report, dated with the given moment in the system's long formats.
    QString Text(const QDateTime &now = QDateTime::currentDateTime()) const;

    // The heading a printed report carries above the text.
    static QString PrintHeading();
    // The default name a saved report is offered under.
    static QString DefaultFileName();
    // The link that opens a new message to support; the report itself travels
    // on the clipboard, as the body asks the user to paste it.
    static QUrl MailUrl();
};
