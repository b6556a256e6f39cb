/*
 * Lets the user put together a criteria string in a modal dialog and answers with the edited text
 * or the caller's own. GetCriteria drives a run: it takes the shared instance, has Prepare load
 * columns, limit and text, runs the dialog and asks Result which text counts. The operator and
 * insert buttons and the column list go through Append, which keeps to the limit. Each run starts
 * with answer_ as cancelled and only OK makes it accepted, while unloaded_ marks an instance the
 * close box has finished with, which the next run replaces.
 */
#include "editors/databases/frmCriteriaBuilder.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/catalog/TableSql.h"
#include "core/errors/CallStack.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "core/modString.h"
#include "shell/panes/BeepGroup.h"
#include "shell/panes/KeyRouter.h"
#include "shell/panes/MemoBox.h"
#include "shell/panes/modBoundControls.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// A QPointer turns null by itself when the dialog is deleted, be it by deleteLater or along with
// the window that became its parent, so Instance is not left with a dangling pointer.
QPointer<frmCriteriaBuilder> &TheBuilder()
{
    static QPointer<frmCriteriaBuilder> builder;
    return builder;
}

struct Operator {
    const char *caption;
    const char *toolTip;
};

// The position in this table is the button's index: it goes into the object name and to
// cmdComp_Click, and sets the place in a grid of seven to a row. NOT has index 8, so it sits in
// the second row, second column. The caption is also the text that gets appended.
const Operator Operators[] = {{"<", "Less than"},
                              {">", "Greater than"},
                              {"<=", "Less than or Equal to"},
                              {">=", "Greater than or Equal to"},
                              {"<>", "Not Equal to"},
                              {"=", "Equal to"},
                              {"AND", ""},
                              {"OR", ""},
                              {"NOT", ""},
                              {"LIKE", ""},
                              {"(", ""},
                              {")", ""},
                              {"IS NULL", ""},
                              {"IS NOT NULL", ""}};

// The blanks that part the words of the driver's SQL: a no-break space or
// any other blank beyond ASCII is part of a word there.
bool PartsWords(QChar character)
{
    // QChar::isSpace would not do here, as it also accepts U+00A0: criteria ending in a no-break
    // space would then get no separating blank.
    const char16_t code = character.unicode();
    return code == u' ' || (code >= u'\t' && code <= u'\r');
}

}

frmCriteriaBuilder::frmCriteriaBuilder(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCriteriaBuilder"));
    setWindowTitle(QStringLiteral("Table Criteria Builder"));
    setModal(true);
    auto *grid = new QGridLayout(this);

    lstColumns_ = new QListWidget(this);
    lstColumns_->setObjectName(QStringLiteral("lstColumns"));
    lstColumns_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstColumns_->setToolTip(QStringLiteral("A list of the columns for which criteria can be specified.  Double "
                                           "clicking the column appends it to the criteria string."));
    grid->addWidget(new QLabel(QStringLiteral("Available Columns:"), this), 0, 0);
    grid->addWidget(lstColumns_, 1, 0, 3, 1);

    txtCriteria_ = new MemoBox(this);
    txtCriteria_->setObjectName(QStringLiteral("txtCriteria"));
    // The box gets a function rather than a number because limit_ is set anew by each Prepare,
    // after this constructor has run.
    txtCriteria_->SetLimit([this] { return limit_; });
    txtCriteria_->setToolTip(QStringLiteral("Criteria string - Any valid SQL is allowed"));
    txtCriteria_->setTabChangesFocus(true);
    grid->addWidget(new QLabel(QStringLiteral("Criteria String:"), this), 0, 1);
    grid->addWidget(txtCriteria_, 1, 1);

    auto *valueRow = new QHBoxLayout;
    txtColVal_ = new QLineEdit(this);
    txtColVal_->setObjectName(QStringLiteral("txtColVal"));
    // A value of any characters, but none that no key types.
    new KeyRouter(txtColVal_);
    cmdInsert_ = new QPushButton(QStringLiteral("+"), this);
    cmdInsert_->setObjectName(QStringLiteral("cmdInsert"));
    cmdInsert_->setToolTip(QStringLiteral("Append to Criteria String"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would press the
    // one with the focus. Turning that off keeps Enter with OK, the default button.
    cmdInsert_->setAutoDefault(false);
    valueRow->addWidget(new QLabel(QStringLiteral("Column Value:"), this));
    valueRow->addWidget(txtColVal_, 1);
    valueRow->addWidget(cmdInsert_);
    grid->addLayout(valueRow, 2, 1);

    auto *operators = new QGridLayout;
    for (int i = 0; i < int(std::size(Operators)); ++i) {
        auto *button = new QPushButton(QLatin1String(Operators[i].caption), this);
        button->setObjectName(QStringLiteral("cmdComp(%1)").arg(i));
        button->setToolTip(QLatin1String(Operators[i].toolTip));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdComp_Click(i); });
        operators->addWidget(button, i / 7, i % 7);
        cmdComp_.append(button);
    }
    grid->addLayout(operators, 3, 1);

    auto *buttons = new QHBoxLayout;
    cmdClear_ = new QPushButton(QStringLiteral("&Clear"), this);
    cmdClear_->setObjectName(QStringLiteral("cmdClear"));
    cmdClear_->setToolTip(QStringLiteral("Clear the criteria string"));
    cmdClear_->setAutoDefault(false);
    cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setAutoDefault(false);
    buttons->addWidget(cmdClear_);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    grid->addLayout(buttons, 4, 0, 1, 2);

    connect(cmdInsert_, &QPushButton::clicked, this, &frmCriteriaBuilder::cmdInsert_Click);
    connect(cmdClear_, &QPushButton::clicked, this, &frmCriteriaBuilder::cmdClear_Click);
    connect(cmdOK_, &QPushButton::clicked, this, &frmCriteriaBuilder::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmCriteriaBuilder::cmdCancel_Click);
    connect(lstColumns_, &QListWidget::itemDoubleClicked, this, &frmCriteriaBuilder::lstColumns_DblClick);
}

frmCriteriaBuilder *frmCriteriaBuilder::Instance()
{
    QPointer<frmCriteriaBuilder> &builder = TheBuilder();
    // An unloaded builder can still exist until its deferred deletion has run, so a pointer that
    // is not null does not suffice.
    if (!builder || builder->unloaded_)
        builder = new frmCriteriaBuilder;
    return builder;
}

bool frmCriteriaBuilder::Loaded() { return !TheBuilder().isNull() && !TheBuilder()->unloaded_; }

QString frmCriteriaBuilder::GetCriteria(const QString &dsn, const QString &database, const QString &table,
                                        const QString &criteria, QWidget *owner, qsizetype limit)
{
    const QString routine = QStringLiteral("frmCriteriaBuilder.GetCriteria");
    ProcedureScope scope(routine);
    // The caller's criteria are the result from the start, so a failed Prepare hands them back
    // unchanged.
    QString result = criteria;
    StandardHandler::RunStep(routine, QStringLiteral("None"), [&] {
        frmCriteriaBuilder *builder = Instance();
        if (!builder->Prepare(dsn, database, table, criteria, limit))
            return;
        // Passing the window flags back in keeps the builder a window of its own; setParent with
        // the parent alone would clear them and embed the dialog in the owner.
        if (owner && owner->window() != builder->parentWidget())
            builder->setParent(owner->window(), builder->windowFlags());
        // Blocks until the dialog is hidden. The buttons call hide() rather than accept(), so the
        // outcome is read from answer_ and not from the return value of exec.
        builder->exec();
        result = builder->Result(criteria);
        // The instance goes only after Result has read its text box.
        if (builder->unloaded_)
            builder->deleteLater();
    });
    return result;
}

bool frmCriteriaBuilder::Prepare(const QString &dsn, const QString &database, const QString &table,
                                 const QString &criteria, qsizetype limit)
{
    CConnection *connection = Connections().Item(dsn);
    if (!connection)
        return false;
    dsn_ = dsn;
    database_ = database;
    table_ = table;
    modBoundControls::PopulateList(lstColumns_, connection->db(), TableSql::ColumnListQuery(database, table));
    if (lstColumns_->count() == 0) {
        Prompt::Current().MsgBox(QStringLiteral("This Table contains no columns.") + QStringLiteral("\r\n") +
                                     QStringLiteral("Add some columns before entering a table criteria."),
                                 Prompt::OkOnly, Prompt::Information, AppInfo::Title());
        return false;
    }
    // The instance outlives a run, and Cancel only hides it: an Accepted left over from the last
    // run would make Cancel return the edited text.
    answer_ = Cancelled;
    limit_ = limit;
    txtCriteria_->SetText(criteria);
    txtColVal_->clear();
    return true;
}

QString frmCriteriaBuilder::Result(const QString &criteria) const
{
    // An emptied box is a valid answer: Clear and then OK gives the empty string, not the given
    // criteria.
    return answer_ == Cancelled ? criteria : txtCriteria_->Text();
}

// A token goes in whole or not at all, as a format builder's component
// does: half a column reference or operator would only have to be found
// and taken out again. Criteria typed, or written by another tool, need not
// end in a blank as the builder's own tokens do; a token glued to their
// last word would make another word of the SQL, so it is set apart by a
// blank, which takes its room in the column with the token.
void frmCriteriaBuilder::Append(const QString &token)
{
    const QString criteria = txtCriteria_->Text();
    // The test for empty comes first because back() needs at least one character. Criteria "A ="
    // with the token "5" end in no blank, so one is put between and the result is "A = 5 "; "A = "
    // would give the same text without it.
    const bool apart = criteria.isEmpty() || PartsWords(criteria.back());
    const QString appended = criteria + (apart ? QString() : QStringLiteral(" ")) + token + QLatin1Char(' ');
    // The count takes in the blanks before and after the token: with a limit of 5, "A = 5 " has 6
    // characters and is refused. A limit of 0 switches the check off.
    if (limit_ > 0 && modString::CharCount(appended) > limit_) {
        modGUI::Beep();
        return;
    }
    txtCriteria_->SetText(appended);
    txtCriteria_->moveCursor(QTextCursor::End);
}

void frmCriteriaBuilder::cmdComp_Click(int index)
{
    // QList::value gives nullptr for an index outside the list, so such an index does nothing.
    if (QPushButton *button = cmdComp(index))
        Append(button->text());
}

void frmCriteriaBuilder::cmdInsert_Click()
{
    // An empty value is passed over, since Append would still add its blanks to the criteria.
    if (!txtColVal_->text().isEmpty())
        Append(txtColVal_->text());
}

void frmCriteriaBuilder::cmdClear_Click()
{
    txtCriteria_->clear();
    txtColVal_->clear();
}

void frmCriteriaBuilder::cmdOK_Click()
{
    answer_ = Accepted;
    hide();
}

void frmCriteriaBuilder::cmdCancel_Click() { hide(); }

// Esc arrives here, and so does the close box by way of QDialog::closeEvent. Neither touches
// answer_ here, so it stays as it was set before.
void frmCriteriaBuilder::reject() { hide(); }

void frmCriteriaBuilder::lstColumns_DblClick()
{
    // A list can have a current item while nothing is selected, so the selection is tested as
    // well.
    if (QListWidgetItem *item = lstColumns_->currentItem(); item && item->isSelected())
        Append(TableSql::ColumnReference(database_, table_, item->text()));
}

// The close box unloads the builder: the caller keeps its own criteria.
void frmCriteriaBuilder::closeEvent(QCloseEvent *event)
{
    // QDialog::closeEvent calls reject, which hides the dialog and ends exec. GetCriteria then
    // finds unloaded_ set and deletes the instance.
    answer_ = Cancelled;
    unloaded_ = true;
    QDialog::closeEvent(event);
}
