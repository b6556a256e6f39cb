/*
 * Fills in what the shared copy dialog needs to copy a database: the listing of names in use, the
 * questions, the copy and the refresh of the tree afterwards. Prepare stores the original in
 * source_, from which the name proposals and the copy then work, so it has to succeed before
 * either.
 */
#include "transfer/frmDBCopy.h"

#include "core/CatalogSchema.h"
#include "core/catalog/DatabaseSql.h"
#include "core/transfer/CatalogCopy.h"
#include "editors/common/TreeSync.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PaneRegistry.h"

#include <QLabel>
#include <QLineEdit>

frmDBCopy::frmDBCopy(QWidget *parent)
    : CopyDialog(QStringLiteral("frmDBCopy"),
                 {.caption = QStringLiteral("Copy Database"),
                  .nameBox = QStringLiteral("txtDB"),
                  .nameTable = QLatin1String(CatalogSchema::KX_DB),
                  .nameColumn = QStringLiteral("DATABASE_NAME"),
                  .emptyQuestion = QStringLiteral("You have not entered a Database name.\r\n"
                                                  "Do you want me to find a unique name for this Database?")},
                 parent)
{
    lblDB_ = AddLabelRow(QStringLiteral("Original Database:"), QStringLiteral("lblDB"));
    PlaceNameBox(QStringLiteral("New Database:"), 1);
}

void frmDBCopy::Register()
{
    PaneRegistry::Register<frmDBCopy>(QStringLiteral("frmDBCopy"),
                                      {.displayValues = 2, .editValues = -1, .toolbar = QString()});
}

bool frmDBCopy::PrepareCopy(const QStringList &values)
{
    return values.size() >= 2 && Prepare(values.at(0), values.at(1));
}

bool frmDBCopy::Prepare(const QString &dsn, const QString &database)
{
    // Nothing below is set before the data source is open, so a refusal leaves source_ and the
    // label as they were.
    if (!Begin(dsn))
        return false;
    source_ = database;
    lblDB_->setText(database);
    txtDB()->clear();
    ProposeOnDisplay(TargetNames(), source_);
    return true;
}

NameListing frmDBCopy::TargetNames() const { return DatabaseSql::DatabaseNames(); }

QString frmDBCopy::TakenQuestion(const QString &name) const
{
    return QStringLiteral("A Database called '") + name +
           QStringLiteral("' already exists in this datasource.\r\n"
                          "Do you want me to find a unique name for this database?");
}

bool frmDBCopy::ProposeForEmpty() { return Propose(TargetNames(), source_); }

// The typed name is dropped: when SALES is being copied and TEST turns out to be taken, the next
// proposal starts from SALES again, just as for an empty box.
bool frmDBCopy::ProposeForTaken(const QString &) { return Propose(TargetNames(), source_); }

bool frmDBCopy::Copy(Database &db, const QString &name)
{
    return CatalogCopy::CopyDatabase(db, source_, name, Routine(QStringLiteral("cmdOK_Click")),
                                     Progress());
}

void frmDBCopy::Copied(const QString &)
{
    // The folder that lists the databases carries the data source's name at both levels of its
    // key.
    TreeSync::RefreshFolder(NodeKey::Build({{"DSN", DataSourceName()}, {"DB", DataSourceName()}}));
}
