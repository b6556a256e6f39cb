#pragma once

#include "core/dao/StatementObserver.h"

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

// What the status line shows a person while work runs: the text of every
// painting of its label, and the text last painted as each statement the
// watched one picks is sent, which may then run for seconds with no event
// loop. Lives as long as the work is watched.
class PaintedStatus : public QObject {
public:
    // picked chooses the statements whose painted text is kept.
    PaintedStatus(QLabel *label, std::function<bool(const QString &sql)> picked) : picked_(std::move(picked))
    {
        label->installEventFilter(this);
        StatementObserver::Watch([this](const QString &sql) {
            if (picked_(sql))
                atStatements << std::make_pair(sql, painted_);
        });
    }
    ~PaintedStatus() override { StatementObserver::Watch({}); }
    PaintedStatus(const PaintedStatus &) = delete;
    PaintedStatus &operator=(const PaintedStatus &) = delete;

    // Every text painted, in order.
    QStringList paints;
    // Each statement picked with the text painted as it was sent.
    QList<std::pair<QString, QString>> atStatements;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            painted_ = static_cast<QLabel *>(watched)->text();
            paints << painted_;
        }
        return false;
    }

private:
    std::function<bool(const QString &)> picked_;
    QString painted_;
};
