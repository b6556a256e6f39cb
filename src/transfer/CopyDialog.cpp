#include "transfer/CopyDialog.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/errors/CallStack.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "core/modDatabase.h"
#include "core/transfer/CatalogCopy.h"
#include "gui/CMouseSleeper.h"
#include "shell/panes/modGUI.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CopyDialog::CopyDialog(const QString &formName, Points points, QWidget *parent)
    : DialogPane(formName, points.caption, {.section = formName, .saves = false}, parent), points_(std::move(points))
{
    QDialog *box = dialog();
    auto *layout = new QVBoxLayout(box);
    grid_ = new QGridLayout;
    layout->addLayout(grid_);
    auto *line = new QFrame(box);
    line->setObjectName(QStringLiteral("lin3D"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("&Ok"), box);
    ok_->setObjectName(QStringLiteral("cmdOk"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), box);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    SetKeyButtons({ok_, cancel_}, points_.okIsDefault ? ok_ : nullptr);
    actions->addWidget(ok_);
    actions->addWidget(cancel_);
    layout->addLayout(actions);
    // Esc and the close box reject the dialog as Cancel does.
    connect(ok_, &QPushButton::clicked, this, &CopyDialog::cmdOK_Click);
    connect(cancel_, &QPushButton::clicked, this, &DialogPane::cmdCancel_Click);
    if (points_.readyWhenClosed)
        connect(box, &QDialog::finished, this, [this] { Progress().say(QStringLiteral("Ready")); });
}

QLabel *CopyDialog::AddLabelRow(const QString &prompt, const QString &name)
{
    auto *label = new QLabel(prompt, dialog());
    label->setObjectName(QStringLiteral("lblPrompt"));
    auto *value = new QLabel(dialog());
    value->setObjectName(name);
    value->setTextFormat(Qt::PlainText);
    grid_->addWidget(label, rows_, 0);
    grid_->addWidget(value, rows_, 1);
    ++rows_;
    return value;
}

void CopyDialog::PlaceNameBox(const QString &prompt, int row)
{
    auto *label = new QLabel(prompt, dialog());
    label->setObjectName(QStringLiteral("lblPrompt"));
    name_ = new QLineEdit(dialog());
    name_->setObjectName(points_.nameBox);
    label->setBuddy(name_);
    grid_->addWidget(label, row, 0);
    grid_->addWidget(name_, row, 1);
    rows_ = std::max(rows_, row + 1);
    // The name is typed first, then OK or Cancel.
    QWidget::setTabOrder(name_, ok_);
    QWidget::setTabOrder(ok_, cancel_);
    // The box has no Tag: a "-" stays a "-" in a database name, as the
    // copy has always let it.
    modGUI::InstallKeyFilter(name_, [this] { return nameField_; });
}

bool CopyDialog::PrepareValues(const QStringList &values)
{
    if (!PrepareCopy(values))
        return false;
    Centre();
    FirstFocus()->setFocus();
    return true;
}

bool CopyDialog::Begin(const QString &dsn)
{
    CConnection *connection = Connections().Item(dsn);
    if (!connection)
        return false;
    dsn_ = connection->db().Name();
    // The name's column is described once, as the dialog opens: its size
    // bounds the name box, so that no copy writes a name that the column
    // cannot hold.
    const std::optional<FieldInfos> described =
        modDatabase::FetchColumnInfo(connection->db(), points_.nameTable, {points_.nameColumn});
    if (!described)
        return false;
    nameField_ = described->first();
    return true;
}

CConnection *CopyDialog::Connection() const { return dsn_.isEmpty() ? nullptr : Connections().Item(dsn_); }

bool CopyDialog::Propose(const NameListing &names, const QString &base)
{
    CConnection *connection = Connection();
    if (!connection)
        return false;
    QString proposal;
    if (!StandardHandler::RunStep(Routine(proposing_), names.Sql(), [&] {
            proposal = CatalogCopy::ProposeName(connection->db(), names, base);
        }))
        return false;
    name_->setText(proposal);
    return true;
}

void CopyDialog::ProposeOnDisplay(const NameListing &names, const QString &base)
{
    proposing_ = QStringLiteral("Display");
    Propose(names, base);
    proposing_ = QStringLiteral("cmdOK_Click");
}

CatalogCopy::Status CopyDialog::Progress()
{
    return {[this](const QString &text) {
                if (Router())
                    Router()->LoopStatus(text);
            },
            [this] {
                if (Router())
                    Router()->ShowWaitingStatus();
            }};
}

bool CopyDialog::Ask(const QString &question)
{
    return Prompt::Current().MsgBox(question, Prompt::YesNo, Prompt::Question, AppInfo::Title()) == Prompt::Yes;
}

// From OK until the copy stands in the tree the person waits: the
// hourglass shows, but for the questions, and what the person clicks or
// types meanwhile does not run in the middle of it (see HeldInput).
void CopyDialog::cmdOK_Click()
{
    const QString routine = Routine(QStringLiteral("cmdOK_Click"));
    ProcedureScope scope(routine);
    const CMouseSleeper hourglass;
    CConnection *connection = Connection();
    if (!connection)
        return;
    if (name_->text().trimmed().isEmpty()) {
        if (!Ask(points_.emptyQuestion) || !ProposeForEmpty())
            return;
    }
    const QString typed = name_->text();
    const NameListing names = TargetNames();
    bool taken = false;
    if (!StandardHandler::RunStep(routine, names.Sql(), [&] { taken = names.Holds(connection->db(), typed); }))
        return;
    if (taken && (!Ask(TakenQuestion(typed)) || !ProposeForTaken(typed)))
        return;
    const QString name = name_->text();
    // A copy under no name would make an object that no list can show.
    if (name.trimmed().isEmpty())
        return;
    // Hidden first, so that a failure is reported over the main window and
    // ends the dialog whatever the answer.
    dialog()->hide();
    bool stood = false;
    stood = Copy(connection->db(), name);
    dialog()->done(stood ? QDialog::Accepted : QDialog::Rejected);
    if (stood)
        Copied(name);
}

QWidget *CopyDialog::FirstFocus() const { return name_; }

void CopyDialog::Centre()
{
    QDialog *box = dialog();
    box->adjustSize();
    const QWidget *owner = box->parentWidget();
    const QRect area = owner ? owner->frameGeometry() : QRect();
    if (area.isValid())
        box->move(area.center() - QPoint(box->width() / 2, box->height() / 2));
}
