/*
 * Lets the user pick columns and conditions for one table and turns the state of the widgets into
 * a query text. GetCriteria is the way in: it creates the dialog, has Prepare load the columns,
 * runs it modally and calls BuildQuery once it is hidden. Nothing is collected while the user
 * works; BuildQuery reads the lists and boxes at the end, so they must outlive the modal loop. The
 * condition rows form a chain in which the first row's joiner switches the others on or off.
 * answer_ alone tells an accepted dialog from a cancelled one.
 */
#include "editors/databases/frmTableCriteria.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/catalog/TableSql.h"
#include "core/dao/Database.h"
#include "core/errors/Prompt.h"
#include "shell/panes/DropDownBox.h"
#include "shell/panes/KeyRouter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Names a control like an array element: "cboAndOr" and 2 give "cboAndOr(2)".
QString Member(const char *array, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index); }

QComboBox *DropDown(QWidget *parent, const char *array, int index, const QStringList &items)
{
    auto *combo = new DropDownBox(parent);
    combo->setObjectName(Member(array, index));
    combo->addItems(items);
    // Adding items to an empty combo box selects the first of them, so the selection is taken back
    // here.
    combo->setCurrentIndex(-1);
    // A drop-down list: typing selects the first item it begins, and no
    // free text can be entered.
    combo->setEditable(false);
    return combo;
}

}

frmTableCriteria::frmTableCriteria(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTableCriteria"));
    setWindowTitle(QStringLiteral("Table Selection Criteria..."));
    setModal(true);
    auto *grid = new QGridLayout(this);

    grid->addWidget(new QLabel(QStringLiteral("SELECT"), this), 0, 0, Qt::AlignTop);
    lstColumns_ = new QListWidget(this);
    lstColumns_->setObjectName(QStringLiteral("lstColumns"));
    lstColumns_->setSelectionMode(QAbstractItemView::MultiSelection);
    grid->addWidget(lstColumns_, 0, 1, 1, 3);
    auto *selection = new QHBoxLayout;
    cmdSelectAll_ = new QPushButton(QStringLiteral("&All"), this);
    cmdSelectAll_->setObjectName(QStringLiteral("cmdSelectAll"));
    cmdSelectNone_ = new QPushButton(QStringLiteral("&None"), this);
    cmdSelectNone_->setObjectName(QStringLiteral("cmdSelectNone"));
    for (QPushButton *button : {cmdSelectAll_, cmdSelectNone_}) {
        // Push buttons in a dialog take the Enter key when they have the focus. Turning that off
        // here, and for Clear and Cancel below, leaves Enter to OK.
        button->setAutoDefault(false);
        selection->addWidget(button);
    }
    selection->addStretch(1);
    grid->addLayout(selection, 1, 1, 1, 3);

    grid->addWidget(new QLabel(QStringLiteral("FROM"), this), 2, 0);
    lblTable_ = new QLabel(this);
    lblTable_->setObjectName(QStringLiteral("lblTable"));
    grid->addWidget(lblTable_, 2, 1, 1, 3);

    const QStringList operators{QStringLiteral("LIKE"), QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<"),
                                QStringLiteral(">"),    QStringLiteral("<="), QStringLiteral(">=")};
    for (int i = 0; i < Rows; ++i) {
        // Each list begins with a blank entry at index 0, so a current index above 0 is the test,
        // here and in BuildQuery, for a row being in use. Only the first row offers WHERE; the
        // later ones continue it.
        const QStringList joiners = i == 0 ? QStringList{QString(), QStringLiteral("WHERE")}
                                           : QStringList{QString(), QStringLiteral("AND"), QStringLiteral("OR")};
        cboAndOr_.append(DropDown(this, "cboAndOr", i, joiners));
        cboColumn_.append(DropDown(this, "cboColumn", i, {}));
        cboCriteria_.append(DropDown(this, "cboCriteria", i, operators));
        auto *value = new QLineEdit(this);
        value->setObjectName(Member("txtCriteria", i));
        // A value of any characters, but none that no key types.
        new KeyRouter(value);
        txtCriteria_.append(value);
        grid->addWidget(cboAndOr_[i], 3 + i, 0);
        grid->addWidget(cboColumn_[i], 3 + i, 1);
        grid->addWidget(cboCriteria_[i], 3 + i, 2);
        grid->addWidget(value, 3 + i, 3);
        // activated is emitted for a choice by the user and not for setCurrentIndex, so code that
        // changes a joiner must call cboAndOr_Click itself, as cmdClear_Click does. The row number
        // is captured by value because i changes with the loop.
        connect(cboAndOr_[i], &QComboBox::activated, this, [this, i] { cboAndOr_Click(i); });
    }

    lblWarning_ = new QLabel(QStringLiteral("Please Note:") + QStringLiteral("\r\n") +
                                 QStringLiteral("Criteria which return a large amount of data may take some time to "
                                                "retrieve over a slow connection."),
                             this);
    lblWarning_->setObjectName(QStringLiteral("lblWarning"));
    lblWarning_->setWordWrap(true);
    grid->addWidget(lblWarning_, 3 + Rows, 0, 1, 4);

    auto *buttons = new QHBoxLayout;
    auto *cmdClear = new QPushButton(QStringLiteral("&Clear"), this);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdClear->setAutoDefault(false);
    auto *cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto *cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    buttons->addWidget(cmdClear);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 4 + Rows, 0, 1, 4);

    connect(cmdSelectAll_, &QPushButton::clicked, this, &frmTableCriteria::cmdSelectAll_Click);
    connect(cmdSelectNone_, &QPushButton::clicked, this, &frmTableCriteria::cmdSelectNone_Click);
    // This signal also follows selections made in code, so the All and None buttons keep the state
    // of cmdSelectNone_ right without a call of their own.
    connect(lstColumns_, &QListWidget::itemSelectionChanged, this, &frmTableCriteria::lstColumns_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmTableCriteria::cmdClear_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmTableCriteria::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTableCriteria::cmdCancel_Click);
}

QString frmTableCriteria::GetCriteria(const QString &dsn, const QString &database, const QString &table,
                                      QWidget *owner)
{
    frmTableCriteria dialog(owner ? owner->window() : nullptr);
    if (!dialog.Prepare(dsn, database, table))
        return QString();
    // exec returns when the dialog is hidden. Its result is ignored, since the buttons only call
    // hide and record their outcome in answer_; the widgets still hold the user's choices for
    // BuildQuery.
    dialog.exec();
    return dialog.answer_ == Cancelled ? QString() : dialog.BuildQuery();
}

bool frmTableCriteria::Prepare(const QString &dsn, const QString &database, const QString &table)
{
    CConnection *connection = Connections().Item(dsn);
    if (!connection)
        return false;
    Database &db = connection->db();
    tableReference_ = TableSql::SampleTableReference(TableSql::DefaultDatabase(dsn), database, table);
    lstColumns_->clear();
    for (QComboBox *combo : cboColumn_)
        combo->clear();
    // The list starts with an empty type, so a combo index is looked up one place further on: no
    // column, index -1, finds entry 0 and gives an empty type, while the first column, index 0,
    // finds entry 1. The column list, the five combos and this list must be filled in the same
    // order.
    sqlTypes_ = QStringList{QString()};
    for (Recordset rs = db.OpenRecordset(TableSql::SampleColumnsQuery(database, table)); !rs.EOF_(); rs.MoveNext()) {
        const QString column = rs.Fields(QStringLiteral("COLUMN_NAME")).Text();
        lstColumns_->addItem(column);
        sqlTypes_ << rs.Fields(QStringLiteral("SQL_TYPE_NAME")).Text();
        for (QComboBox *combo : cboColumn_)
            combo->addItem(column);
    }
    lblTable_->setText(QStringLiteral("From ") + tableReference_);
    cmdSelectNone_->setEnabled(false);
    // This has to follow the filling, because the first item added to an empty combo box becomes
    // its current one.
    cmdClear_Click();
    // Cancelled is the state until OK is accepted, so every other way of closing needs to record
    // nothing.
    answer_ = Cancelled;
    return true;
}

QString frmTableCriteria::WrapCriteria(const QString &sqlTypeName, const QString &value)
{
    return TableSql::SampleLiteral(sqlTypeName, value);
}

QString frmTableCriteria::BuildQuery() const
{
    QStringList columns;
    // Names are gathered only for a partial selection: 3 of 8 columns give three names in list
    // order, while 8 of 8 leave the list empty, which stands for all columns. No selection would
    // look the same, but cmdOK_Click refuses it beforehand.
    if (lstColumns_->selectedItems().size() != lstColumns_->count())
        for (int i = 0; i < lstColumns_->count(); ++i)
            if (lstColumns_->item(i)->isSelected())
                columns << lstColumns_->item(i)->text();
    QList<TableSql::SampleCondition> conditions;
    const auto condition = [this](int row) {
        const QString type = sqlTypes_.value(cboColumn_[row]->currentIndex() + 1);
        return TableSql::SampleCondition{cboAndOr_[row]->currentText(), cboColumn_[row]->currentText(),
                                         cboCriteria_[row]->currentText(),
                                         WrapCriteria(type, txtCriteria_[row]->text())};
    };
    // Without WHERE in the first row no condition counts, even if later rows still hold a joiner.
    // Otherwise blank rows are passed over, so with rows 0 and 2 in use there are two conditions.
    if (cboAndOr_[0]->currentIndex() > 0) {
        conditions << condition(0);
        for (int row = 1; row < Rows; ++row)
            if (cboAndOr_[row]->currentIndex() > 0)
                conditions << condition(row);
    }
    return TableSql::SampleQuery(columns, tableReference_, conditions);
}

void frmTableCriteria::cboAndOr_Click(int index)
{
    // The first row governs the rest. The call for each later row goes only one level deep, since
    // this block is skipped for any index but 0. Joiners of disabled rows keep their choice, so
    // choosing WHERE again brings those rows back as they were.
    if (index == 0) {
        const bool where = cboAndOr_[0]->currentIndex() > 0;
        for (int row = 1; row < Rows; ++row) {
            cboAndOr_[row]->setEnabled(where);
            if (where) {
                cboAndOr_Click(row);
            } else {
                cboColumn_[row]->setEnabled(false);
                cboCriteria_[row]->setEnabled(false);
                txtCriteria_[row]->setEnabled(false);
            }
        }
    }
    // Both tests are needed: a later row may still show AND while its joiner is disabled for want
    // of a WHERE.
    const bool on = cboAndOr_[index]->currentIndex() > 0 && cboAndOr_[index]->isEnabled();
    cboColumn_[index]->setEnabled(on);
    cboCriteria_[index]->setEnabled(on);
    txtCriteria_[index]->setEnabled(on);
}

void frmTableCriteria::cmdOK_Click()
{
    if (lstColumns_->selectedItems().isEmpty()) {
        Prompt::Current().MsgBox(QStringLiteral("You must select at least one column to return."), Prompt::OkOnly,
                                 Prompt::Information, AppInfo::Title());
        lstColumns_->setFocus();
        return;
    }
    // This is the class's own constant with the value 0, which hides the Accepted of QDialog,
    // whose value is 1. It must be set before hide, after which GetCriteria reads it.
    answer_ = Accepted;
    hide();
    // Pending events are handled before the caller goes on to its query, so the windows that were
    // under the dialog can be repainted first.
    QCoreApplication::processEvents();
}

// answer_ still holds the Cancelled set by Prepare, so hiding is enough.
void frmTableCriteria::cmdCancel_Click() { hide(); }

// Escape and the window's close button arrive here and count as a cancel in the same way.
void frmTableCriteria::reject() { hide(); }

void frmTableCriteria::cmdClear_Click()
{
    cmdSelectNone_Click();
    for (int row = 0; row < Rows; ++row) {
        cboAndOr_[row]->setCurrentIndex(0);
        cboColumn_[row]->setCurrentIndex(-1);
        // Index 0 is LIKE, so a cleared row has an operator but no column and no joiner.
        cboCriteria_[row]->setCurrentIndex(0);
        txtCriteria_[row]->clear();
    }
    // The joiners were changed in code, which sends no activated signal. This call leaves only the
    // first joiner enabled.
    cboAndOr_Click(0);
}

void frmTableCriteria::cmdSelectAll_Click()
{
    for (int i = 0; i < lstColumns_->count(); ++i)
        lstColumns_->item(i)->setSelected(true);
}

void frmTableCriteria::cmdSelectNone_Click()
{
    for (int i = 0; i < lstColumns_->count(); ++i)
        lstColumns_->item(i)->setSelected(false);
}

void frmTableCriteria::lstColumns_Click() { cmdSelectNone_->setEnabled(!lstColumns_->selectedItems().isEmpty()); }
