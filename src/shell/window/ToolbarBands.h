#pragma once

#include <QList>
#include <QString>

// The twenty toolbar bands of the main window: band 1 is the main toolbar,
// always shown; each other band belongs to one kind of pane (which names it
// when it registers) and shows only while that pane is the active pane.
namespace ToolbarBands {

struct Button {
    QString key;
    QString toolTip;
    // Shown beside the picture; empty for a picture alone.
    QString caption;
};

struct Band {
    int number;
    QString toolbar; // e.g. "tbrTable"
    QString tag;     // the object word of the pane's buttons; may be empty
    QList<Button> buttons;
};

// In band order.
const QList<Band> &All();

}
