/*
 * Adapts the shared copy dialog to file definitions, with source_ as the original and dsn_ kept
 * for the refresh of the tree. Prepare sets both once the data source is open, and Copy reads
 * source_. The refresh hangs on the end of Display and not on a successful copy, so a cancelled
 * dialog causes it too.
 */
#include "transfer/frmFileCopy.h"

#include "core/CatalogSchema.h"
#include "core/catalog/FileSql.h"
#include "core/transfer/CatalogCopy.h"
#include "editors/common/TreeSync.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PaneRegistry.h"

#include <QLabel>
#include <QLineEdit>

frmFileCopy::frmFileCopy(QWidget *parent)
    : CopyDialog(QStringLiteral("frmFileCopy"),
                 {.caption = QStringLiteral("Copy File"),
                  .nameBox = QStringLiteral("txtFilename"),
                  .nameTable = QLatin1String(CatalogSchema::KX_FILE),
                  .nameColumn = QStringLiteral("FILE_NAME"),
                  .emptyQuestion = QStringLiteral("You have not entered a filename.\r\n"
                                                  "Do you want me to find a unique name for this new File?"),
                  .okIsDefault = true,
                  .readyWhenClosed = false},
                 parent)
{
    lblFilename_ = AddLabelRow(QStringLiteral("Source File:"), QStringLiteral("lblFilename"));
    PlaceNameBox(QStringLiteral("New Filename:"), 1);
}

void frmFileCopy::Register()
{
    PaneRegistry::Register<frmFileCopy>(QStringLiteral("frmFileCopy"),
                                        {.displayValues = 2, .editValues = -1, .toolbar = QString()});
}

int frmFileCopy::Display(const QStringList &values)
{
    // Has to run before dsn_ is read below, because the member gets its value from Prepare while
    // the display is being set up. A result other than 0 is handed back without a refresh.
    const int shown = DialogPane::Display(values);
    // Whatever ended the dialog, the folder shows what the catalog holds.
    if (shown == 0)
        TreeSync::RefreshFolder(NodeKey::Build({{"DSN", dsn_}, {"FI", dsn_}}));
    return shown;
}

bool frmFileCopy::PrepareCopy(const QStringList &values)
{
    // Expects the data source, then the file; the size is tested first because at() must not reach
    // past the end of a shorter list.
    return values.size() >= 2 && Prepare(values.at(0), values.at(1));
}

bool frmFileCopy::Prepare(const QString &dsn, const QString &file)
{
    if (!Begin(dsn))
        return false;
    dsn_ = dsn;
    source_ = file;
    lblFilename_->setText(file);
    txtFilename()->clear();
    ProposeOnDisplay(TargetNames(), source_);
    return true;
}

NameListing frmFileCopy::TargetNames() const { return FileSql::FileNames(); }

QString frmFileCopy::TakenQuestion(const QString &name) const
{
    return QStringLiteral("There is already a file called '") + name +
           QStringLiteral("' in this datasource.\r\nWould you like me to generate a unique name for this new File?");
}

bool frmFileCopy::ProposeForEmpty() { return Propose(TargetNames(), source_); }

// Unlike an empty box, a taken name is itself the start of the next proposal: with ORDERS as the
// source and CUST typed, the search begins at CUST.
bool frmFileCopy::ProposeForTaken(const QString &typed) { return Propose(TargetNames(), typed); }

bool frmFileCopy::Copy(Database &db, const QString &name)
{
    return CatalogCopy::CopyFile(db, source_, name, Routine(QStringLiteral("cmdOK_Click")),
                                 Progress());
}
