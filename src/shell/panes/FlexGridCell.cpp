/*
 * Cells whose data() answers the alignment role with the constructor's value until the item stores
 * one itself.
 */
#include "shell/panes/FlexGridCell.h"

FlexGridCell::FlexGridCell(const QString &text, Qt::Alignment alignment)
    : QTableWidgetItem(text), alignment_(alignment)
{
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

QVariant FlexGridCell::data(int role) const
{
    if (role != Qt::TextAlignmentRole)
        return QTableWidgetItem::data(role);
    // Stored as QTableWidgetItem::setTextAlignment stores it: a number.
    const QVariant own = QTableWidgetItem::data(role);
    return own.isValid() ? own : QVariant(static_cast<int>(alignment_));
}

// The base clone() would make a plain QTableWidgetItem, and the copy would lose alignment_.
QTableWidgetItem *FlexGridCell::clone() const { return new FlexGridCell(*this); }
