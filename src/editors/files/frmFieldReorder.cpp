#include "editors/files/frmFieldReorder.h"

#include "core/AppInfo.h"
#include "core/CatalogChange.h"
#include "core/Connections.h"
#include "core/Settings.h"
#include "core/errors/CallStack.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "core/ui/CMouseSleeper.h"
#include "shell/PaneRegistry.h"
#include "shell/Twips.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

frmFieldReorder::frmFieldReorder(QWidget *parent) : Pane(QStringLiteral("frmFieldReorder"), parent)
{
    hide();
    dialog_ = new QDialog(parent ? parent->window() : nullptr);
    dialog_->setObjectName(QStringLiteral("frmFieldReorder"));
    dialog_->setWindowTitle(QStringLiteral("Reorder Fields"));
    dialog_->setModal(true);
    connect(this, &QObject::destroyed, dialog_, &QObject::deleteLater);
    auto *layout = new QGridLayout(dialog_);
    auto *prompt = new QLabel(QStringLiteral("Fields:"), dialog_);
    prompt->setObjectName(QStringLiteral("lblPrompt"));
    layout->addWidget(prompt, 0, 0);
    lstField_ = new QListWidget(dialog_);
    lstField_->setObjectName(QStringLiteral("lstField"));
    layout->addWidget(lstField_, 1, 0);
    auto *side = new QVBoxLayout;
    const auto button = [this, side](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, dialog_);
        b->setObjectName(name);
        b->setAutoDefault(false);
        side->addWidget(b);
        return b;
    };
    QPushButton *up = button(QStringLiteral("cmdUp"), QStringLiteral("Up"));
    QPushButton *down = button(QStringLiteral("cmdDown"), QStringLiteral("Down"));
    chkSortAlpha_ = new QCheckBox(QStringLiteral("A-Z"), dialog_);
    chkSortAlpha_->setObjectName(QStringLiteral("chkSortAlpha"));
    chkSortOffset_ = new QCheckBox(QStringLiteral("Offset"), dialog_);
    chkSortOffset_->setObjectName(QStringLiteral("chkSortOffset"));
    chkSortOffset_->setToolTip(QStringLiteral("Order by Offset"));
    side->addWidget(chkSortAlpha_);
    side->addWidget(chkSortOffset_);
    side->addStretch(1);
    layout->addLayout(side, 1, 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog_);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *ok = new QPushButton(QStringLiteral("&OK"), dialog_);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    actions->addWidget(cancel);
    actions->addWidget(ok);
    layout->addLayout(actions, 2, 0, 1, 2);

    connect(up, &QPushButton::clicked, this, &frmFieldReorder::cmdUp_Click);
    connect(down, &QPushButton::clicked, this, &frmFieldReorder::cmdDown_Click);
    connect(chkSortAlpha_, &QCheckBox::clicked, this, &frmFieldReorder::chkSortAlpha_Click);
    connect(chkSortOffset_, &QCheckBox::clicked, this, &frmFieldReorder::chkSortOffset_Click);
    connect(ok, &QPushButton::clicked, this, &frmFieldReorder::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &frmFieldReorder::cmdCancel_Click);
}

void frmFieldReorder::Register()
{
    PaneRegistry::Register<frmFieldReorder>(QStringLiteral("frmFieldReorder"), {.displayValues = 2, .editValues = -1, .toolbar = QString()});
}

int frmFieldReorder::Display(const QStringList &values)
{
    ProcedureScope scope(QStringLiteral("frmFieldReorder.Display"));
    if (values.size() < 2 || !Prepare(values.at(0), values.at(1)))
        return -1;
    dialog_->exec();
    return 0;
}

bool frmFieldReorder::Prepare(const QString &dsn, const QString &file)
{
    CConnection *connection = Connections().Item(dsn);
    if (!connection)
        return false;
    dsn_ = connection->db().Name();
    fileName_ = file;
    chkSortAlpha_->setChecked(false);
    chkSortOffset_->setChecked(false);
    Fill(QStringLiteral("frmFieldReorder.Display"), FieldSql::ListOrder::Number);
    Place();
    return true;
}

QStringList frmFieldReorder::Names() const
{
    QStringList names;
    for (int i = 0; i < lstField_->count(); ++i)
        names << lstField_->item(i)->text();
    return names;
}

// Left and Top as the column reorder dialog stored them; centred on the
// screen when either was never stored.
void frmFieldReorder::Place()
{
    dialog_->adjustSize();
    const QVariant left = Settings::Get(QStringLiteral("frmColumnReorder"), QStringLiteral("Left"));
    const QVariant top = Settings::Get(QStringLiteral("frmColumnReorder"), QStringLiteral("Top"));
    bool leftOk = false;
    bool topOk = false;
    const double x = left.toDouble(&leftOk);
    const double y = top.toDouble(&topOk);
    if (left.isValid() && top.isValid() && leftOk && topOk) {
        dialog_->move(Twips::ToPixels(x), Twips::ToPixels(y));
        return;
    }
    const QScreen *screen = dialog_->screen();
    const QRect area = screen ? screen->geometry() : QRect();
    dialog_->move((area.width() - dialog_->width()) / 2, (area.height() - dialog_->height()) / 2);
}

void frmFieldReorder::Fill(const QString &routine, FieldSql::ListOrder order)
{
    ProcedureScope scope(routine);
    lstField_->clear();
    const QString sql = FieldSql::FieldNamesQuery(fileName_, order);
    StandardHandler::RunStep(routine, sql, [&] {
        lstField_->clear();
        CConnection *connection = Connections().Item(dsn_);
        if (!connection)
            return;
        for (Recordset rs = connection->db().OpenRecordset(sql); !rs.EOF_(); rs.MoveNext())
            lstField_->addItem(rs.Fields(QStringLiteral("FIELD_NAME")).Text());
    });
}

void frmFieldReorder::chkSortAlpha_Click()
{
    Fill(QStringLiteral("frmFieldReorder.chkSortAlpha_Click"),
         chkSortAlpha_->isChecked() ? FieldSql::ListOrder::Name : FieldSql::ListOrder::Number);
}

void frmFieldReorder::chkSortOffset_Click()
{
    Fill(QStringLiteral("frmFieldReorder.chkSortOffset_Click"),
         chkSortOffset_->isChecked() ? FieldSql::ListOrder::Offset : FieldSql::ListOrder::Number);
}

void frmFieldReorder::Move(int by)
{
    const int row = lstField_->currentRow();
    const int target = row + by;
    if (row < 0 || !lstField_->currentItem() || !lstField_->currentItem()->isSelected() || target < 0 ||
        target >= lstField_->count())
        return;
    QListWidgetItem *item = lstField_->takeItem(row);
    lstField_->insertItem(target, item);
    lstField_->setCurrentRow(target);
}

void frmFieldReorder::cmdUp_Click()
{
    ProcedureScope scope(QStringLiteral("frmFieldReorder.cmdUp_Click"));
    Move(-1);
}

void frmFieldReorder::cmdDown_Click()
{
    ProcedureScope scope(QStringLiteral("frmFieldReorder.cmdDown_Click"));
    Move(1);
}

// All the numbers or none: a failure part way would leave the file with
// two fields of one number.
void frmFieldReorder::cmdOK_Click()
{
    const QString routine = QStringLiteral("frmFieldReorder.cmdOK_Click");
    ProcedureScope scope(routine);
    bool stood = false;
    {
        CMouseSleeper hourglass;
        CConnection *connection = Connections().Item(dsn_);
        if (connection) {
            Database &db = connection->db();
            CatalogChange change(db);
            const QStringList names = Names();
            for (int i = 0; i < names.size(); ++i) {
                if (Router())
                    Router()->Status(QStringLiteral("Reording Field '") + names.at(i) + QStringLiteral("'"));
                const QString sql = FieldSql::RenumberField(fileName_, names.at(i), i + 1);
                if (!change.Run(routine, sql, [&] { db.Execute(sql); }))
                    break;
            }
            stood = change.Commit(routine) && !change.Failed();
        }
    }
    if (stood)
        Prompt::Current().MsgBox(QStringLiteral("Field re-ordering complete"), Prompt::OkOnly, Prompt::Information,
                                 AppInfo::Title());
    dialog_->accept();
}

void frmFieldReorder::cmdCancel_Click() { dialog_->reject(); }
