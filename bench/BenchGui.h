#pragma once

#include "BenchSupport.h"
#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"
#include "TestFixture.h"

#include "app/AllPanes.h"
#include "core/dao/Recordset.h"
#include "shell/window/mdiMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTableWidget>

// What the benchmarks that show the program's window share.
namespace BenchSupport {

// The process of a benchmark that shows the program's window: the fixture's
// private ini files and folders in place before the first ODBC or Qt call,
// the application with every pane the program has, and the scripted
// answers to the questions and errors the window meets.
class WindowProcess {
    // The application made once the fixture is prepared, with the panes
    // registered before anything can show one. It is made before the
    // answers and ends after them.
    class Application : public QApplication {
    public:
        Application(int &argc, char **argv) : QApplication(Prepared(argc), argv) { RegisterAllPanes(); }

    private:
        static int &Prepared(int &argc)
        {
            TestFixture::Prepare();
            return argc;
        }
    };
    Application app_;

public:
    WindowProcess(int &argc, char **argv) : app_(argc, argv) {}
    WindowProcess(const WindowProcess &) = delete;
    WindowProcess &operator=(const WindowProcess &) = delete;

    ScriptedPrompt prompt;
    ScriptedResponder responder;
};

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

// What a run that failed a step met: every question asked and every error
// shown, said after the word that it failed.
inline void ReportFailedStep(const ScriptedPrompt &prompt, const ScriptedResponder &responder)
{
    std::printf("Unexpected: a step failed\n");
    for (const ScriptedPrompt::Asked &asked : prompt.Questions())
        std::printf("  asked: %s\n", qPrintable(asked.text));
    for (const ScriptedResponder::Shown &shown : responder.Errors())
        std::printf("  error: %s\n", qPrintable(shown.description));
}

}
