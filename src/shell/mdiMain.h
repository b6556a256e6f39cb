#pragma once

#include <QMainWindow>

// The main window: the explorer tree beside the active pane.
class mdiMain : public QMainWindow {
    Q_OBJECT
public:
    explicit mdiMain(QWidget *parent = nullptr);
};
