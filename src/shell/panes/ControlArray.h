#pragma once

#include <QList>
#include <QString>

class QObject;
class QWidget;

// A control array of a pane: every control whose object name is the array's
// name followed by its index in parentheses ("txtProperty(3)"). A control's
// catalog column lives in its "Tag" property.
class ControlArray {
public:
    // The array of form that member belongs to.
    ControlArray(QWidget *form, const QWidget *member);

    const QString &Name() const { return name_; }
    // Every member, in index order.
    QList<QWidget *> Members() const;

    // "txtProperty" for "txtProperty(3)"; a control outside any array keeps its name.
    static QString ArrayName(const QString &objectName);
    // 3 for "txtProperty(3)"; -1 for a control outside any array.
    static int Index(const QWidget *control);
    static QString Tag(const QObject *control);
    static void SetTag(QObject *control, const QString &tag);

private:
    QWidget *form_;
    QString name_;
};
