#pragma once

#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "shell/explorer/CNodes.h"
#include "shell/explorer/Explorer.h"
#include "shell/explorer/ExplorerContext.h"
#include "shell/kit/ImageList.h"
#include "shell/window/mdiMain.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSettings>
#include <memory>

namespace ShellTestSupport {

// Forgets every setting of the application.
inline void ClearSettings()
{
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tolvaris"), AppInfo::Title()).clear();
}

inline QString Stored(const QString &section, const QString &key)
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tolvaris"), AppInfo::Title())
        .value(section + QLatin1Char('/') + key)
        .toString();
}

inline void Store(const QString &section, const QString &key, const QString &value)
{
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tolvaris"), AppInfo::Title())
        .setValue(section + QLatin1Char('/') + key, value);
}

// Data source d with one object of every kind below it: Files/f/Fields/x,
// Databases/b/Tables/t/(Columns/c, Special Columns, Table Privileges/u),
// b/Database Privileges/u, Users/u and a placeholder under Users.
inline void BuildCatalogPath(CNodes &nodes)
{
    auto d = nodes.Add(nullptr, 4, "DSN", "d", "d", "DSN Ghost");
    auto fi = nodes.Add(d.get(), 4, "FI", "d", "Files", "Files");
    auto f = nodes.Add(fi.get(), 4, "fi", "f", "f", "File");
    auto fd = nodes.Add(f.get(), 4, "FD", "f", "Fields", "Fields");
    nodes.Add(fd.get(), 4, "fd", "x", "x", "Field");
    auto db = nodes.Add(d.get(), 4, "DB", "d", "Databases", "DBs");
    auto b = nodes.Add(db.get(), 4, "db", "b", "b", "DB");
    auto ta = nodes.Add(b.get(), 4, "TA", "b", "Tables", "Tables");
    auto t = nodes.Add(ta.get(), 4, "ta", "t", "t", "Table");
    auto co = nodes.Add(t.get(), 4, "CO", "t", "Columns", "Columns");
    nodes.Add(co.get(), 4, "co", "c", "c", "Column");
    nodes.Add(t.get(), 4, "SCO", "t", "Special Columns", "Special Columns");
    auto tp = nodes.Add(t.get(), 4, "TBLPRV", "t", "Table Privileges", "Padlock");
    nodes.Add(tp.get(), 4, "tblprv", "u", "u", "User");
    auto dp = nodes.Add(b.get(), 4, "DBPRV", "b", "Database Privileges", "Padlock");
    nodes.Add(dp.get(), 4, "dbprv", "u", "u", "User");
    auto us = nodes.Add(d.get(), 4, "US", "d", "Users", "Users");
    nodes.Add(us.get(), 4, "us", "u", "u", "User");
    nodes.Add(us.get(), 4, "", "", "");
}

// Runs the deletions that panes and windows asked for.
inline void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A loaded main window over the fixture's data sources, with scripted
// prompts and error answers that live as long as the window.
class MainWindowSession {
public:
    MainWindowSession() : main_(std::make_unique<mdiMain>()) { main_->MDIForm_Load(); }

    mdiMain &Main() { return *main_; }
    ExplorerContext &Explorer() { return main_->TreeExplorer().Context(); }

    // Closes the window and every connection and runs the deletions they
    // left; returns how many errors came that no test expected.
    int Close()
    {
        main_.reset();
        Connections().Clear();
        FlushDeletes();
        return responder.Unexpected();
    }

    ScriptedPrompt prompt;
    ScriptedResponder responder;

private:
    std::unique_ptr<mdiMain> main_;
};

}
