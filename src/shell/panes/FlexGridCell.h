#pragma once

#include <QTableWidgetItem>

// A data cell of a FlexGrid: a text the user may select but not edit in
// place, aligned as its column. The alignment is kept beside the text
// rather than as a second value of the item, so that a grid of thousands of
// cells stores one value per cell; an alignment set on the cell afterwards
// takes the place of its column's.
class FlexGridCell : public QTableWidgetItem {
public:
    FlexGridCell(const QString &text, Qt::Alignment alignment);

    QVariant data(int role) const override;
    QTableWidgetItem *clone() const override;

private:
    Qt::Alignment alignment_;
};
