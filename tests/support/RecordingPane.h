#pragma once

#include "shell/kit/Pane.h"
#include "shell/kit/PaneRegistry.h"
#include "StandInTraits.h"

#include <QList>

// A pane that records every call the routing makes on it.
class RecordingPane : public Pane {
    Q_OBJECT
public:
    struct Call {
        QString pane;
        QString entry;
        QStringList values;
    };

    using Pane::Pane;

    int Display(const QStringList &values) override { return Record(QStringLiteral("Display"), values); }
    int AddNew(const QStringList &values) override { return Record(QStringLiteral("AddNew"), values); }
    int Edit(const QStringList &values) override { return Record(QStringLiteral("Edit"), values); }
    int Delete(const QStringList &values) override { return Record(QStringLiteral("Delete"), values); }
    // A table's data pane goes as soon as another pane is routed to.
    bool UnloadWhenLeft() const override { return FormName() == QLatin1String("frmTableData"); }
    void tbr_ButtonClick(QAction *button) override
    {
        Log().append({FormName(), QStringLiteral("tbr_ButtonClick"), {button->objectName()}});
    }

    // Every call on any recording pane, in order.
    static QList<Call> &Log()
    {
        static QList<Call> calls;
        return calls;
    }

    static void RegisterAs(const QString &name)
    {
        PaneRegistry::Register(
            name, [name](QWidget *parent) -> Pane * { return new RecordingPane(name, parent); },
            StandInTraits(name));
    }

private:
    int Record(const QString &entry, const QStringList &values)
    {
        Log().append({FormName(), entry, values});
        show();
        return 0;
    }
};
