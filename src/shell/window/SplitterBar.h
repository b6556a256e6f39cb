#pragma once

#include <QWidget>

// The bar between the tree pane and the active pane. It reports mouse moves
// with the held buttons as a mask (1 left, 2 right, 4 middle) and the
// position in twips of its own coordinates; the main window moves it.
class SplitterBar : public QWidget {
    Q_OBJECT
public:
    explicit SplitterBar(QWidget *parent = nullptr);

signals:
    void MouseMove(int button, int shift, double x, double y);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
};
