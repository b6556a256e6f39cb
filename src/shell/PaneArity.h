#pragma once

#include <QString>

// How many values each pane's entry points take: the data source first,
// then the names down the catalog path. -1: the pane has no such entry
// point and the routing never calls it.
namespace PaneArity {
int DisplayValues(const QString &pane);
int AddNewValues(const QString &pane);
// Edit and Delete take the same values.
int EditValues(const QString &pane);
// The eight panes of one catalog record, which also add, edit and delete.
bool IsRecordPane(const QString &pane);
}
