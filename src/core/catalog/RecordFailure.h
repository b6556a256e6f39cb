#pragma once

#include <QString>
#include <utility>

// A record check that failed: the message the pane shows, the catalog column
// whose control gets the focus (none when empty) and the message's caption
// when it is not the application title.
struct RecordFailure {
    RecordFailure(QString message, QString focus, QString caption = {})
        : message(std::move(message)), focus(std::move(focus)), caption(std::move(caption))
    {
    }

    QString message;
    QString focus;
    QString caption;
};
