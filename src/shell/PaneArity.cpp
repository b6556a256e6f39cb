/*
 * Answers how many values a pane's entry points take, by looking its name up in two constant
 * tables, one for display and one for editing. The edit table also decides which panes count as
 * record panes, and the AddNew count is derived from it, so these answers cannot disagree. A name
 * missing from the table asked gives -1.
 */
#include "shell/PaneArity.h"

#include <QHash>

namespace PaneArity {

namespace {
const QHash<QString, int> &DisplayTable()
{
    // Built on the first call and shared after that; names match with regard to letter case.
    static const QHash<QString, int> table{
        {QStringLiteral("frmWelcome"), 0},   {QStringLiteral("frmAbout"), 0},       {QStringLiteral("frmOptions"), 0},
        {QStringLiteral("frmDSN"), 1},       {QStringLiteral("frmFiles"), 1},       {QStringLiteral("frmDatabases"), 1},
        {QStringLiteral("frmUsers"), 1},     {QStringLiteral("frmCSVExport"), 1},   {QStringLiteral("frmCSVImport"), 1},
        {QStringLiteral("frmFile"), 2},      {QStringLiteral("frmFields"), 2},      {QStringLiteral("frmDatabase"), 2},
        {QStringLiteral("frmTables"), 2},    {QStringLiteral("frmUser"), 2},        {QStringLiteral("frmDBPRVs"), 2},
        {QStringLiteral("frmField"), 3},     {QStringLiteral("frmTable"), 3},       {QStringLiteral("frmColumns"), 3},
        {QStringLiteral("frmSpecialCols"), 3}, {QStringLiteral("frmDBPRV"), 3},     {QStringLiteral("frmTableData"), 3},
        {QStringLiteral("frmTBLPRVs"), 3},   {QStringLiteral("frmColumn"), 4},      {QStringLiteral("frmTBLPRV"), 4},
    };
    return table;
}

// A record pane's AddNew takes one value fewer than its Edit: the object
// does not exist yet.
const QHash<QString, int> &EditTable()
{
    static const QHash<QString, int> table{
        {QStringLiteral("frmFile"), 2},  {QStringLiteral("frmDatabase"), 2}, {QStringLiteral("frmUser"), 2},
        {QStringLiteral("frmField"), 3}, {QStringLiteral("frmTable"), 3},    {QStringLiteral("frmDBPRV"), 3},
        {QStringLiteral("frmColumn"), 4}, {QStringLiteral("frmTBLPRV"), 4},
    };
    return table;
}
}

int DisplayValues(const QString &pane) { return DisplayTable().value(pane, -1); }

int AddNewValues(const QString &pane)
{
    // For frmColumn Edit takes 4, so AddNew takes 3; a pane outside the edit table stays at -1
    // instead of becoming -2.
    const int edit = EditValues(pane);
    return edit < 0 ? -1 : edit - 1;
}

int EditValues(const QString &pane) { return EditTable().value(pane, -1); }

bool IsRecordPane(const QString &pane) { return EditTable().contains(pane); }

}
