#pragma once

#include "InputWatch.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>

// What a person does with the error dialog while it waits for its answer,
// by keys and clicks as the window system delivers them. Each step notes
// in `seen` what the person saw, and where the input went nowhere.
namespace ErrorDialogSteps {

// The window system makes a window shown the active one a moment later:
// what the person types goes there from then on.
inline void ActiveWindowBecomes(QWidget *window, QStringList &seen)
{
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
        seen << QStringLiteral("%1 not active").arg(window->windowTitle());
}

// Alt+C and Alt+Down open the call stack's list and Escape closes it; a
// right click on the description opens its menu and Escape closes it.
// Seen: "list open", "list closed", "menu open", "menu closed".
inline void OpenAndCloseTheListAndTheMenu(QDialog *dialog, QStringList &seen)
{
    using InputWatch::Type;
    const auto popup = [] { return QPointer<QWidget>(QApplication::activePopupWidget()); };
    // A menu that closes deletes itself.
    const auto state = [](const QPointer<QWidget> &shown) {
        return QString(shown && shown->isVisible() ? "open" : "closed");
    };
    ActiveWindowBecomes(dialog, seen);
    Type(Qt::Key_C, Qt::AltModifier);
    Type(Qt::Key_Down, Qt::AltModifier);
    const QPointer<QWidget> list = popup();
    seen << "list " + state(list);
    Type(Qt::Key_Escape);
    seen << "list " + state(list);
    InputWatch::ClickWhereShown(dialog->findChild<QPlainTextEdit *>(QStringLiteral("txtDescription")),
                                Qt::RightButton);
    const QPointer<QWidget> menu = popup();
    seen << "menu " + state(qobject_cast<QMenu *>(menu));
    Type(Qt::Key_Escape);
    seen << "menu " + state(menu);
}

// Ignore clicked where the dialog shows it. Where nothing took the click,
// it is noted, and what is open is closed and Ignore pressed by code, so
// that the dialog's wait ends.
inline void ClickIgnore(QDialog *dialog, QStringList &seen)
{
    auto *ignore = dialog->findChild<QPushButton *>(QStringLiteral("cmdResponce(2)"));
    InputWatch::ClickWhereShown(ignore);
    if (!dialog->isVisible())
        return;
    seen << QStringLiteral("Ignore not taken");
    for (QWidget *popup = QApplication::activePopupWidget(); popup;) {
        popup->hide();
        QWidget *next = QApplication::activePopupWidget();
        popup = next != popup ? next : nullptr;
    }
    ignore->click();
}

}
