/*
 * Groups controls into arrays by parsing their object names, and keeps each control's tag in a Qt
 * property. The constructor reduces the member's name to the array name. Members searches the form
 * afresh on each call, so controls added or renamed since are taken into account.
 */
#include "shell/panes/ControlArray.h"

#include <QRegularExpression>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace {
const char *const TagProperty = "Tag";
}

ControlArray::ControlArray(QWidget *form, const QWidget *member)
    : form_(form), name_(member ? ArrayName(member->objectName()) : QString())
{
}

QList<QWidget *> ControlArray::Members() const
{
    QList<QWidget *> members;
    // A null member leaves the name empty, which would otherwise match every unnamed child.
    if (!form_ || name_.isEmpty())
        return members;
    const QList<QWidget *> controls = form_->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (ArrayName(control->objectName()) == name_)
            members.append(control);
    }
    // The array's design order is its index order, whatever frame a member sits in.
    std::stable_sort(members.begin(), members.end(),
                     [](const QWidget *a, const QWidget *b) { return Index(a) < Index(b); });
    return members;
}

QString ControlArray::ArrayName(const QString &objectName)
{
    // Only the last index is cut off: "a(1)(2)" gives "a(1)".
    static const QRegularExpression indexed(QStringLiteral(R"(^(.+)\(\d+\)$)"));
    const QRegularExpressionMatch match = indexed.match(objectName);
    return match.hasMatch() ? match.captured(1) : objectName;
}

int ControlArray::Index(const QWidget *control)
{
    static const QRegularExpression indexed(QStringLiteral(R"(\((\d+)\)$)"));
    const QRegularExpressionMatch match = indexed.match(control->objectName());
    // The -1 sorts a control bearing the bare array name ahead of index 0.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString ControlArray::Tag(const QObject *control)
{
    // An unset property converts to an empty string.
    return control ? control->property(TagProperty).toString() : QString();
}

void ControlArray::SetTag(QObject *control, const QString &tag) { control->setProperty(TagProperty, tag); }
