#pragma once

#include "EditorTestSupport.h"
#include "PaintCounter.h"

#include "core/dao/StatementObserver.h"
#include "editors/common/ReorderDialog.h"
#include "shell/window/mdiMain.h"

#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

// The reorder dialogs driven as a person drives them over the main window.
namespace ReorderTestSupport {

// What one move showed while OK numbered the list.
struct OneMove {
    // The list's order as OK was clicked.
    QStringList names;
    // The status line's text as each UPDATE was sent.
    QStringList told;
    // The UPDATE texts sent, each text once.
    QSet<QString> statements;
    // The status bar's paintings while OK ran.
    int paints = -1;

    // The rows "number|name" the catalog holds once OK stood: every name
    // numbered in the list's order.
    QStringList NumberedRows() const
    {
        QStringList rows;
        for (qsizetype i = 0; i < names.size(); ++i)
            rows << QStringLiteral("%1|%2").arg(i + 1).arg(names.at(i));
        return rows;
    }
};

// The main window shown and a reorder dialog of class Dialog run over it for
// the values, as the window's command runs it: the second name clicked, Up,
// OK, its closing message answered OK. The dialog is discarded once it has
// closed, as the command discards it.
template <class Dialog>
void MoveSecondUp(EditorTestSupport::EditorSession &editor, const QStringList &values, OneMove &move)
{
    mdiMain &main = editor.Main();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    Dialog reorder(&main);
    reorder.SetRouter(&main);
    editor.Prompt().Answer(Prompt::Ok);
    QTimer::singleShot(0, &reorder, [&] {
        QVERIFY(QTest::qWaitForWindowActive(reorder.dialog()));
        QListWidget *list = reorder.List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QTest::mouseClick(reorder.dialog()->template findChild<QPushButton *>("cmdUp"), Qt::LeftButton);
        move.names = reorder.Names();
        StatementObserver::Watch([&](const QString &sql) {
            if (sql.startsWith(QLatin1String("UPDATE"))) {
                move.told << main.StatusText();
                move.statements << sql;
            }
        });
        const PaintCounter counter(main.statusBar());
        QTest::mouseClick(reorder.dialog()->template findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
        move.paints = counter.paints;
        StatementObserver::Watch({});
    });
    QCOMPARE(reorder.Display(values), 0);
}

}
