#pragma once

#include <QObject>

class QWidget;

// Keeps a question that has no Cancel button open when Esc is pressed or its
// window is asked to close: neither is an answer the question offers, and
// taking one for No would answer for the user (No may mean "go on with a
// blank password"). Lives as long as the box it guards.
class NoCancelGuard final : public QObject {
public:
    explicit NoCancelGuard(QWidget *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
