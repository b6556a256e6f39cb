#pragma once

#include <QString>

class PaneRouter;

// What the export and import panes share when they are shown.
namespace InterchangePanes {

// Puts the welcome pane back, for a data source that could not be connected.
void ShowWelcome(PaneRouter *router);

// The name of the data source's open connection, connecting first; an empty
// text, with the welcome pane back, when it cannot be had.
QString OpenDataSource(const QString &routine, const QString &dsn, PaneRouter *router);

// Gives the data source's node the picture of a connected data source.
void ShowConnected(const QString &dsn);

}
