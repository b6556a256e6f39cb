/*
 * Fills a dialog's list with names read by a query, lets the user rearrange them, and hands back
 * the resulting order. Begin picks the connection, clears both sort boxes and loads the list
 * before the window is placed; each sort box then reloads it through Fill. Up and Down change only
 * the list widget, so the new order lives there until Names reads it out.
 */
#include "editors/common/ReorderDialog.h"

#include "core/Connections.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every reorder dialog opens where the column dialog was last closed.
QString PositionSection() { return QStringLiteral("frmColumnReorder"); }

}

// The base class is initialised first, so it reads the caption and savesPosition before points is
// moved into points_. From there on the body must use points_, as the parameter has been emptied.
ReorderDialog::ReorderDialog(const QString &formName, Points points, QWidget *parent)
    : DialogPane(formName, points.caption, {PositionSection(), points.savesPosition}, parent),
      points_(std::move(points))
{
    QDialog *window = dialog();
    auto *layout = new QGridLayout(window);
    auto *prompt = new QLabel(points_.prompt, window);
    prompt->setObjectName(QStringLiteral("lblPrompt"));
    layout->addWidget(prompt, 0, 0);
    list_ = new QListWidget(window);
    list_->setObjectName(points_.listName);
    list_->setToolTip(points_.listToolTip);
    prompt->setBuddy(list_);
    layout->addWidget(list_, 1, 0);
    auto *side = new QVBoxLayout;
    const auto button = [window, side](const QString &name, const QString &caption, const QString &toolTip) {
        auto *b = new QPushButton(caption, window);
        b->setObjectName(name);
        b->setToolTip(toolTip);
        side->addWidget(b);
        return b;
    };
    QPushButton *up = button(QStringLiteral("cmdUp"), QStringLiteral("Up"), points_.upToolTip);
    QPushButton *down = button(QStringLiteral("cmdDown"), QStringLiteral("Down"), points_.downToolTip);
    chkSortAlpha_ = new QCheckBox(QStringLiteral("A-Z"), window);
    chkSortAlpha_->setObjectName(QStringLiteral("chkSortAlpha"));
    chkSortAlpha_->setToolTip(QStringLiteral("Alphabetical Sort"));
    offset_ = new QCheckBox(QStringLiteral("Offset"), window);
    offset_->setObjectName(points_.offsetName);
    offset_->setToolTip(points_.offsetToolTip);
    side->addWidget(chkSortAlpha_);
    side->addWidget(offset_);
    side->addStretch(1);
    layout->addLayout(side, 1, 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), window);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *ok = new QPushButton(QStringLiteral("&OK"), window);
    ok->setObjectName(QStringLiteral("cmdOK"));
    actions->addWidget(cancel);
    actions->addWidget(ok);
    layout->addLayout(actions, 2, 0, 1, 2);
    SetKeyButtons({up, down, cancel, ok}, ok);

    // The sort boxes are wired to clicked, which setChecked does not emit, so Begin can clear them
    // without starting a reload for each.
    connect(up, &QPushButton::clicked, this, &ReorderDialog::cmdUp_Click);
    connect(down, &QPushButton::clicked, this, &ReorderDialog::cmdDown_Click);
    connect(chkSortAlpha_, &QCheckBox::clicked, this, &ReorderDialog::chkSortAlpha_Click);
    connect(offset_, &QCheckBox::clicked, this, &ReorderDialog::chkSortOffset_Click);
    connect(ok, &QPushButton::clicked, this, &ReorderDialog::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &ReorderDialog::cmdCancel_Click);
}

// Returns false for an unknown data source, leaving the list, the boxes and dsn_ as they were.
bool ReorderDialog::Begin(const QString &dsn)
{
    CConnection *connection = Connections().Item(dsn);
    if (!connection)
        return false;
    // Must be set before Fill, which finds its connection through dsn_.
    dsn_ = connection->db().Name();
    chkSortAlpha_->setChecked(false);
    offset_->setChecked(false);
    Fill(Routine(QStringLiteral("Display")), NamesQuery(Toggle::Alpha, false));
    Place();
    return true;
}

CConnection *ReorderDialog::Connection() const { return dsn_.isEmpty() ? nullptr : Connections().Item(dsn_); }

// Reloading replaces the whole list, so moves made with Up and Down are lost when a sort box is
// clicked.
void ReorderDialog::chkSortAlpha_Click()
{
    Fill(Routine(QStringLiteral("chkSortAlpha_Click")), NamesQuery(Toggle::Alpha, chkSortAlpha_->isChecked()));
}

void ReorderDialog::chkSortOffset_Click()
{
    Fill(Routine(points_.offsetName + QStringLiteral("_Click")), NamesQuery(Toggle::Offset, offset_->isChecked()));
}

QStringList ReorderDialog::Names() const
{
    QStringList names;
    for (int i = 0; i < list_->count(); ++i)
        names << list_->item(i)->text();
    return names;
}

void ReorderDialog::Fill(const QString &routine, const QString &sql)
{
    ProcedureScope scope(routine);
    list_->clear();
    // The names are read a row at a time and given to the list at once: a
    // collection of any size costs the list's own items and no copy of its
    // rows, and the view lays the list out once rather than once a name.
    StandardHandler::RunStep(routine, sql, [&] {
        // addItems appends, so the step empties the list itself and does not rely on the clear
        // above.
        list_->clear();
        CConnection *connection = Connection();
        if (!connection)
            return;
        QStringList names;
        for (RowCursor rows = connection->db().OpenCursor(sql); rows.Next();)
            names << rows.Value(0).toString();
        // Reached only after the last row is read: a read that throws leaves the list empty, not
        // half filled.
        list_->addItems(names);
    });
}

// Moves the selected name by one place and ignores the click at either end or with nothing
// selected. With A, B, C and A selected, Move(1) has row 0 and target 1: taking A leaves B, C, and
// inserting at 1 gives B, A, C. Move(-1) on A gives target -1 and does nothing.
void ReorderDialog::Move(int by)
{
    const int row = list_->currentRow();
    const int target = row + by;
    if (row < 0 || !list_->currentItem() || !list_->currentItem()->isSelected() || target < 0 ||
        target >= list_->count())
        return;
    // takeItem passes ownership to the caller until insertItem gives it back, so nothing between
    // them may return.
    QListWidgetItem *item = list_->takeItem(row);
    list_->insertItem(target, item);
    // Taking the item out shifts the current row; selecting it again lets repeated clicks carry
    // the same name further.
    list_->setCurrentRow(target);
}

void ReorderDialog::cmdUp_Click()
{
    ProcedureScope scope(Routine(QStringLiteral("cmdUp_Click")));
    Move(-1);
}

void ReorderDialog::cmdDown_Click()
{
    ProcedureScope scope(Routine(QStringLiteral("cmdDown_Click")));
    Move(1);
}
