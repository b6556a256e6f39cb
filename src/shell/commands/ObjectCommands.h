#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ExplorerContext;

// The commands of the object menus that act on a catalog object or folder:
// the ones that open a pane on the current item, the reorder, copy and
// wizard dialogs, and Expand All below a file, database or table. Each acts
// on the current item, whose names (data source first) give its values.
namespace ObjectCommands {

enum class Routing { AddNew, Edit, Delete, Display };

// A command that only routes the current item's leading names to a pane.
struct RoutingCommand {
    QString item;
    Routing operation;
    QString form;
    // Reported by the error dialog; pushed on the call stack when entry is
    // set, for as long as the command runs.
    QString routine;
    bool entry;
};

const QList<RoutingCommand> &RoutingCommands();
// How many of the item's leading names the command passes: as many as its
// form's entry point takes, by the form's registered traits; -1 for a form
// nobody registered.
int Values(const RoutingCommand &command);
void Route(ExplorerContext &explorer, const RoutingCommand &command);

// The forms of the modal dialogs the commands open. A dialog registers like
// a pane; the command makes a fresh one over the main window, calls its
// Display with the values and discards it once Display has returned.
inline const QString FieldReorderDialog = QStringLiteral("frmFieldReorder");
inline const QString ColumnReorderDialog = QStringLiteral("frmColumnReorder");
inline const QString DatabaseCopyDialog = QStringLiteral("frmDBCopy");
inline const QString TableCopyDialog = QStringLiteral("frmTableCopy");
inline const QString FileCopyDialog = QStringLiteral("frmFileCopy");
inline const QString FileToTableWizard = QStringLiteral("frmWizardFileToTable");

// Runs the dialog registered under form with the values; a form nobody
// registered raises "Object variable not set".
int ShowDialog(ExplorerContext &explorer, const QString &form, const QStringList &values);

void FieldReorder(ExplorerContext &explorer);
void ColumnReorder(ExplorerContext &explorer);
void DatabaseCopy(ExplorerContext &explorer);
void TableCopy(ExplorerContext &explorer);
void FileCopy(ExplorerContext &explorer);
void FileFileToTableWizard(ExplorerContext &explorer);
// Expand All of a database or a file asks first; that of a table does not.
void DatabaseExpandAll(ExplorerContext &explorer);
void FileExpandAll(ExplorerContext &explorer);
void TableExpandAll(ExplorerContext &explorer);

// Whether the current item still stands for an open part of the tree: a
// command on an item whose data source was disconnected or listed afresh
// since it was pressed does nothing.
bool CurrentItemIsLive(ExplorerContext &explorer);

}
