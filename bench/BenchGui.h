#pragma once

#include "BenchSupport.h"
#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"

#include "core/dao/Recordset.h"
#include "shell/window/mdiMain.h"

#include <QCoreApplication>
#include <QTableWidget>

// What the benchmarks that show the program's window share.
namespace BenchSupport {

// The main window loaded, at the size the figures are taken at, painted.
inline void ShowMainWindow(mdiMain &main)
{
    main.MDIForm_Load();
    main.resize(1024, 768);
    main.show();
    QCoreApplication::processEvents();
}

// The bare side of a grid's figure: the grid's query read through the data
// layer and every cell put into a plain QTableWidget with updates off, one
// empty row left for the new row as the real grid has it, then painted.
inline void FillBareTable(QTableWidget &bare, Database &db, const QString &query)
{
    Recordset rs = db.OpenRecordset(query);
    bare.setUpdatesEnabled(false);
    bare.clear();
    bare.setColumnCount(rs.FieldCount());
    bare.setRowCount(rs.RecordCount() + 1);
    for (int row = 0; !rs.EOF_(); rs.MoveNext(), ++row)
        for (int col = 0; col < rs.FieldCount(); ++col)
            bare.setItem(row, col, new QTableWidgetItem(rs.Fields(col).Text()));
    bare.setUpdatesEnabled(true);
    bare.repaint();
}

// Whether a run met only the errors and questions it expected and used
// every answer it armed; what it did not is said.
inline bool EndedClean(const ScriptedResponder &responder, const ScriptedPrompt &prompt)
{
    const bool clean = responder.Unexpected() == 0 && prompt.Unanswered() == 0 && prompt.Pending() == 0;
    if (!clean)
        std::printf("Unexpected: %d errors, %d unanswered questions, %d answers left\n", responder.Unexpected(),
                    prompt.Unanswered(), prompt.Pending());
    return clean;
}

}
