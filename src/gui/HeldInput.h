#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWindow>

class QEvent;

// The person's input is dropped while the program works under the
// hourglass. A long operation lets the window paint on its way (a tree
// refilled, a folder collapsed, a status line shown), and a click or a key
// that came in meanwhile would then run in the middle of it, on a tree or a
// pane half changed. So clicks, keys, the wheel, drags and the close box
// reach no window until the last wait has ended; what arrives while no
// event loop runs at all comes after it, on the window as it then stands.
//
// But every window that comes up during the wait to ask the person
// something takes input as usual: the question, the error dialog or the
// file dialog comes up modal, and so does every list, menu, completer or
// dialog it opens in turn, at any depth, a popup or a modal window of its
// own. Those lists and menus hold the pointer and the keyboard while they
// are open; held back, they could be neither used nor closed. A release
// whose press came before the wait ends that press; one whose press was
// dropped is dropped too, so that no widget sees a release it never saw
// pressed.
class HeldInput : public QObject {
    Q_OBJECT
public:
    // A wait begins or ends; waits nest, and input is held from the
    // first's beginning to the last's end.
    static void Begin();
    static void End();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit HeldInput(QObject *application);
    static HeldInput *Instance();

    bool Held(QWindow *window) const;
    bool TakesInput(QWindow *window) const;
    // Whether the event goes to a window that came up since the first wait
    // began.
    bool ToWindowOpenedMeanwhile(QObject *receiver) const;
    // Whether Qt hands the event on to a list or menu that came up since.
    bool HandedToPopupMeanwhile(QObject *receiver, const QEvent *event) const;
    bool Drops(QObject *receiver, QEvent *event);

    int waits_ = 0;
    // The windows up as the first wait began: the work's own.
    QList<QPointer<QWindow>> upBefore_;
    // The buttons and keys whose press was dropped, until their release.
    Qt::MouseButtons droppedButtons_;
    QSet<int> droppedKeys_;
};
