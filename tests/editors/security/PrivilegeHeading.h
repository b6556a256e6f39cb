#pragma once

#include "editors/common/RecordPane.h"
#include "shell/panes/ControlArray.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>

// The heading "Privileges:" of a privilege pane: one label, bold and in a
// larger type than the captions of the rights, below the remarks and above
// the first right.
inline void ExpectPrivilegesHeading(RecordPane *pane)
{
    QLabel *heading = nullptr;
    QLabel *selectCaption = nullptr;
    QWidget *remarks = nullptr;
    for (QLabel *label : pane->findChildren<QLabel *>()) {
        if (label->text() == QLatin1String("Privileges:")) {
            QVERIFY(!heading);
            heading = label;
        }
        if (label->buddy() == pane->chkProperty(0))
            selectCaption = label;
    }
    for (QWidget *widget : pane->findChildren<QWidget *>())
        if (ControlArray::Tag(widget) == QLatin1String("REMARKS") && widget->isVisible())
            remarks = widget;
    QVERIFY(heading);
    QVERIFY(selectCaption);
    QVERIFY(remarks);
    QVERIFY(heading->isVisible());
    QVERIFY(heading->font().bold());
    QVERIFY(heading->font().pointSizeF() > selectCaption->font().pointSizeF());
    const int headingTop = heading->mapTo(pane, QPoint(0, 0)).y();
    QVERIFY(headingTop >= remarks->mapTo(pane, QPoint(0, 0)).y() + remarks->height());
    QVERIFY(headingTop + heading->height() <= selectCaption->mapTo(pane, QPoint(0, 0)).y());
}

// The captions named are bold and every other caption is not; the heading
// "Privileges:" is left to ExpectPrivilegesHeading. Both buttons are bold.
inline void ExpectBoldType(RecordPane *pane, const QStringList &boldCaptions)
{
    QStringList found;
    for (QLabel *label : pane->findChildren<QLabel *>()) {
        if (!label->objectName().startsWith(QLatin1String("lblPrompt"))
            || label->text() == QLatin1String("Privileges:"))
            continue;
        QVERIFY2(label->font().bold() == boldCaptions.contains(label->text()), qPrintable(label->text()));
        if (label->font().bold())
            found << label->text();
    }
    found.sort();
    QStringList expected = boldCaptions;
    expected.sort();
    QCOMPARE(found, expected);
    QVERIFY(pane->cmdAction()->font().bold());
    QVERIFY(pane->cmdCancel()->font().bold());
}
