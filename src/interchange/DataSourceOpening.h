#pragma once

#include <QString>

class PaneRouter;

// How the export and import panes reach the data source they are shown for:
// its open connection, and the tree and pane shown when it cannot be had.
namespace DataSourceOpening {

// Puts the welcome pane back, for a data source that could not be connected.
void ShowWelcome(PaneRouter *router);

// The name of the data source's open connection, connecting first; an empty
// text, with the welcome pane back, when it cannot be had.
QString OpenDataSource(const QString &routine, const QString &dsn, PaneRouter *router);

// Gives the data source's node the picture of a connected data source.
void ShowConnected(const QString &dsn);

}
