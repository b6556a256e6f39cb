/*
 * Describes the main window's toolbars as plain data, built once and shared by whoever asks. Most
 * bands come from two helpers, one for the button set of a record pane and one for a lone Up
 * button; the rest are spelled out. mdiMain::BuildToolbars turns each band into a QToolBar and
 * each button into an action, using the toolbar name and the button key as object names. PaneHost
 * finds a band by that toolbar name, so names and keys are identifiers, not wording to be
 * polished.
 */
#include "shell/window/ToolbarBands.h"

namespace ToolbarBands {

namespace {

// A record pane's buttons: up, the object's Add, Edit and Delete, then OK,
// Cancel and Undo.
QList<Button> RecordButtons(const QString &tag, const QString &up, const QString &add, const QString &edit,
                            const QString &remove)
{
    // The tag becomes part of three keys: "Table" gives "Table Add", "Table Edit" and "Table
    // Delete". Up1, OK, Cancel and Undo are the same in every record band. The captions stay
    // empty, so the tool tip is the only wording each button carries.
    return {{QStringLiteral("Up1"), up, {}},
            {tag + QStringLiteral(" Add"), add, {}},
            {tag + QStringLiteral(" Edit"), edit, {}},
            {tag + QStringLiteral(" Delete"), remove, {}},
            {QStringLiteral("OK"), QStringLiteral("OK"), {}},
            {QStringLiteral("Cancel"), QStringLiteral("Cancel"), {}},
            {QStringLiteral("Undo"), QStringLiteral("Undo changes"), {}}};
}

// The key is the same Up1 as in the record bands, so a pane handles both alike; only the tip
// differs.
QList<Button> UpOnly(const QString &tip) { return {{QStringLiteral("Up1"), tip, {}}}; }

QList<Band> Build()
{
    // Shared by the bands of columns, databases, files and users. Their button is still connected,
    // so a click on it reaches the active pane like any other.
    const QString nowhere = QStringLiteral("No where to go!");
    QList<Button> table = RecordButtons(QStringLiteral("Table"), QStringLiteral("Up to Table collection"),
                                        QStringLiteral("Add New Table"), QStringLiteral("Edit Table"),
                                        QStringLiteral("Delete Table"));
    // The table band is the one record band with an eighth button, so its list is made ahead and
    // extended after Undo.
    table.append({QStringLiteral("ViewData"), QStringLiteral("View Data"), {}});
    // Number and position must agree. PaneHost takes the first entry for the main toolbar, while
    // BuildToolbars shows number 1 at the start and connects clicks only for higher numbers. Tags
    // may repeat, and so may keys: "User Add" stands in bands 6, 15 and 17, so only the toolbar
    // name tells these bands apart.
    return {
        {1, QStringLiteral("tbrMain"), QStringLiteral("Main"),
         {{QStringLiteral("DSN Refresh"), QStringLiteral("Refresh Datasources"), {}},
          {QStringLiteral("DSN Admin"), QStringLiteral("Datasource Administrator"), {}},
          {QStringLiteral("Import"), QStringLiteral("Import Catalog"), {}},
          {QStringLiteral("Export"), QStringLiteral("Export Catalog"), {}}}},
        {2, QStringLiteral("tbrColumn"), QStringLiteral("Column"),
         RecordButtons(QStringLiteral("Column"), QStringLiteral("Up to Column Collection"),
                       QStringLiteral("Add New Column"), QStringLiteral("Edit Column"), QStringLiteral("Delete Column"))},
        {3, QStringLiteral("tbrColumns"), {}, UpOnly(nowhere)},
        {4, QStringLiteral("tbrDatabase"), QStringLiteral("DB"),
         RecordButtons(QStringLiteral("DB"), QStringLiteral("Up to Database collection"),
                       QStringLiteral("Add New Database"), QStringLiteral("Edit Database"),
                       QStringLiteral("Delete Database"))},
        {5, QStringLiteral("tbrDatabases"), {}, UpOnly(nowhere)},
        {6, QStringLiteral("tbrDBPRV"), QStringLiteral("User"),
         RecordButtons(QStringLiteral("User"), QStringLiteral("Up to Database Privilige collection"),
                       QStringLiteral("Add New User Privileges"), QStringLiteral("Edit User Privileges"),
                       QStringLiteral("Delete User Privileges"))},
        {7, QStringLiteral("tbrDBPRVs"), QStringLiteral("User"),
         UpOnly(QStringLiteral("Up to Database Collection"))},
        {8, QStringLiteral("tbrField"), QStringLiteral("Field"),
         RecordButtons(QStringLiteral("Field"), QStringLiteral("Up to the Field collection"),
                       QStringLiteral("Add New Field"), QStringLiteral("Edit Field"), QStringLiteral("Delete Field"))},
        {9, QStringLiteral("tbrFields"), QStringLiteral("Fields"),
         UpOnly(QStringLiteral("Up to File '?'"))},
        {10, QStringLiteral("tbrFile"), QStringLiteral("File"),
         RecordButtons(QStringLiteral("File"), QStringLiteral("Up to File collection"), QStringLiteral("Add New File"),
                       QStringLiteral("Edit File"), QStringLiteral("Delete File"))},
        {11, QStringLiteral("tbrFiles"), QStringLiteral("Files"), UpOnly(nowhere)},
        {12, QStringLiteral("tbrSpecialCols"), {},
         {{QStringLiteral("Up1"), QStringLiteral("Up to Table ?"), {}},
          {QStringLiteral("Special Column Edit"), QStringLiteral("Edit Special Columns"), {}},
          {QStringLiteral("OK"), QStringLiteral("OK"), {}},
          {QStringLiteral("Cancel"), QStringLiteral("Cancel"), {}}}},
        {13, QStringLiteral("tbrTable"), QStringLiteral("Table"), table},
        {14, QStringLiteral("tbrTables"), QStringLiteral("Tables"),
         UpOnly(QStringLiteral("Up to..."))},
        {15, QStringLiteral("tbrTBLPRV"), QStringLiteral("User"),
         RecordButtons(QStringLiteral("User"), QStringLiteral("Up to Table Privilieges collection"),
                       QStringLiteral("Add New User Privileges"), QStringLiteral("Edit User Privileges"),
                       QStringLiteral("Delete User Privileges"))},
        {16, QStringLiteral("tbrTBLPRVs"), QStringLiteral("TBLPRVS"),
         UpOnly(QStringLiteral("Up to..."))},
        {17, QStringLiteral("tbrUser"), QStringLiteral("User"),
         RecordButtons(QStringLiteral("User"), QStringLiteral("Up to User collection"), QStringLiteral("Add New User"),
                       QStringLiteral("Edit User"), QStringLiteral("Delete User"))},
        {18, QStringLiteral("tbrUsers"), QStringLiteral("Users"), UpOnly(nowhere)},
        {19, QStringLiteral("tbrAbout"), {}, {}},
        {20, QStringLiteral("tbrViewData"), {},
         {{QStringLiteral("Refresh"), QStringLiteral("Refresh Grid"), QStringLiteral("Refresh")}}},
    };
}

}

const QList<Band> &All()
{
    // Built at the first call, which C++ makes happen once even with several threads. The
    // reference stays good until the program ends, so callers may keep it while they loop.
    static const QList<Band> bands = Build();
    return bands;
}

}
