/*
 * Adapts the shared copy dialog to tables, where the target is a database chosen in a combo box as
 * well as a name. Prepare stores the source database and table, fills the combo and proposes a
 * first name. From then on the target is read from the combo whenever it is needed, so the names
 * in use, the question, the copy and the refresh follow the user's latest choice while the source
 * stays fixed.
 */
#include "transfer/frmTableCopy.h"

#include "core/CatalogSchema.h"
#include "core/Connections.h"
#include "core/errors/StandardHandler.h"
#include "core/catalog/TableSql.h"
#include "core/transfer/CatalogCopy.h"
#include "editors/common/TreeSync.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/panes/modBoundControls.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmTableCopy::frmTableCopy(QWidget *parent)
    : CopyDialog(QStringLiteral("frmTableCopy"),
                 {.caption = QStringLiteral("Copy Table"),
                  .nameBox = QStringLiteral("txtTable"),
                  .nameTable = QLatin1String(CatalogSchema::KX_TABLE),
                  .nameColumn = QStringLiteral("TABLE_NAME"),
                  .emptyQuestion = QStringLiteral("You have not entered a Table name.\r\n"
                                                  "Do you want me to find a unique name for this new Table?"),
                  .okIsDefault = false},
                 parent)
{
    // The two labels take grid rows 0 and 1, which is why the combo is put in row 2 and the name
    // box in row 3.
    lblDB_ = AddLabelRow(QStringLiteral("Original Database:"), QStringLiteral("lblDB"));
    lblTable_ = AddLabelRow(QStringLiteral("Original Table:"), QStringLiteral("lblTable"));
    auto *prompt = new QLabel(QStringLiteral("New Database:"), dialog());
    prompt->setObjectName(QStringLiteral("lblPrompt"));
    cboDB_ = new QComboBox(dialog());
    cboDB_->setObjectName(QStringLiteral("cboDB"));
    // Only a listed database can be the target, as free text is not accepted.
    cboDB_->setEditable(false);
    cboDB_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    prompt->setBuddy(cboDB_);
    Grid()->addWidget(prompt, 2, 0);
    Grid()->addWidget(cboDB_, 2, 1);
    PlaceNameBox(QStringLiteral("New Table:"), 3);
    // Each call places its second widget after its first, so the chain is built from front to
    // back: database, name, OK, Cancel.
    QWidget::setTabOrder(cboDB_, txtTable());
    QWidget::setTabOrder(txtTable(), cmdOk());
    QWidget::setTabOrder(cmdOk(), cmdCancel());
}

void frmTableCopy::Register()
{
    PaneRegistry::Register<frmTableCopy>(QStringLiteral("frmTableCopy"),
                                         {.displayValues = 3, .editValues = -1, .toolbar = QString()});
}

bool frmTableCopy::PrepareCopy(const QStringList &values)
{
    // Expects data source, database and table in this order; a shorter list is refused before at()
    // could run past its end.
    return values.size() >= 3 && Prepare(values.at(0), values.at(1), values.at(2));
}

bool frmTableCopy::Prepare(const QString &dsn, const QString &database, const QString &table)
{
    if (!Begin(dsn))
        return false;
    sourceDatabase_ = database;
    sourceTable_ = table;
    lblDB_->setText(database);
    lblTable_->setText(table);
    const QString list = QStringLiteral("SELECT DATABASE_NAME FROM KX_DB WHERE DATABASE_NAME <> 'KX' "
                                        "ORDER BY DATABASE_NAME ASC");
    StandardHandler::RunStep(Routine(QStringLiteral("Display")), list, [&] {
        // Empties the combo first, so that preparing the dialog again does not leave the entries
        // of an earlier data source in it.
        cboDB_->clear();
        modBoundControls::PopulateList(cboDB_, Connection()->db(), list);
    });
    // A table of the system database, which the list never offers, opens
    // with the first database chosen.
    const int source = cboDB_->findText(database, Qt::MatchExactly);
    // A source found at index 3 selects 3; one not found selects 0 if the list has entries. With
    // an empty list the index is -1, Target() is then empty and Copy declines.
    cboDB_->setCurrentIndex(source >= 0 ? source : (cboDB_->count() > 0 ? 0 : -1));
    txtTable()->clear();
    ProposeOnDisplay(TableSql::TableNames(sourceDatabase_), sourceTable_);
    return true;
}

// The database is chosen first, then the name typed.
QWidget *frmTableCopy::FirstFocus() const { return cboDB_; }

QString frmTableCopy::Target() const { return cboDB_->currentText(); }

// Built anew on each call, because the database may have changed since the last one and the same
// table name can be free in one and taken in another.
NameListing frmTableCopy::TargetNames() const { return TableSql::TableNames(Target()); }

QString frmTableCopy::TakenQuestion(const QString &name) const
{
    return QStringLiteral("Database '") + Target() + QStringLiteral("' already contains a Table called '") + name +
           QStringLiteral("'\r\nDo you want me to find a unique name for the new table?");
}

bool frmTableCopy::ProposeForEmpty() { return Propose(TargetNames(), sourceTable_); }

// Starts from the source table's name whatever was typed; only the database whose names are
// avoided depends on the dialog.
bool frmTableCopy::ProposeForTaken(const QString &) { return Propose(TargetNames(), sourceTable_); }

bool frmTableCopy::Copy(Database &db, const QString &name)
{
    // Without a database to copy into there is nothing to do.
    if (Target().isEmpty())
        return false;
    return CatalogCopy::CopyTable(db, sourceDatabase_, sourceTable_, Target(), name,
                                  Routine(QStringLiteral("cmdOK_Click")), Progress());
}

void frmTableCopy::Copied(const QString &)
{
    const QString dsn = DataSourceName();
    // Names the folder of tables in the target database, the one that gained a table, which need
    // not be the source's.
    TreeSync::RefreshFolder(NodeKey::Build({{"DSN", dsn}, {"DB", dsn}, {"db", Target()}, {"TA", Target()}}));
}
