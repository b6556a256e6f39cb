/*
 * Shows the files of a data source as an editable grid and gives the GridPane base the editors,
 * checks and commit for its rows. Display fills the grid, CaptureKey notes the stored name of the
 * row being edited, CellRule checks its cells and CommitRow writes it. The state they share is
 * origFileName_: while it is empty the row counts as new, otherwise it is the name the row is
 * stored under. It has to be captured before the name cell changes, or a rename could not be told
 * from an ordinary change.
 */
#include "editors/files/frmFiles.h"

#include "core/CatalogSchema.h"
#include "core/Settings.h"
#include "core/catalog/FileSql.h"
#include "core/errors/CallStack.h"
#include "editors/common/RenameProgress.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/panes/FlexGrid.h"
#include "shell/panes/ctlTextLookup.h"
#include "shell/panes/modGrid.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The numbers are the grid's column positions, and BlankRow lists its cells in the same order.
// CellRule passes them on to FileRecord::ValidateGridCell, and LastValidatedColumn in the header
// returns 5, which is Remarks, so a column added or moved has to be carried through all of these.
enum Column { FileName = 0, OpenString, RecordSize, FileOrganisation, RecordType, Remarks };

}

frmFiles::frmFiles(QWidget *parent) : GridPane(QStringLiteral("frmFiles"), parent)
{
    // The editor numbers given here are the ones EditorFor asks for: 0 for the organisation, 1 for
    // the record type.
    AddComboEditor(0, {QStringLiteral("INDEXED"), QStringLiteral("RELATIVE"), QStringLiteral("SEQUENTIAL")});
    AddComboEditor(1, {QStringLiteral("FIXED"), QStringLiteral("VARIABLE")});
    connect(AddLookupEditor(0), &ctlTextLookup::ButtonClick, this, &frmFiles::ctlLUCell_ButtonClick);
}

void frmFiles::Register()
{
    PaneRegistry::Register<frmFiles>(QStringLiteral("frmFiles"),
                                     {.displayValues = 1, .editValues = -1, .toolbar = QStringLiteral("tbrFiles")});
}

int frmFiles::Display(const QStringList &values)
{
    const QString dsn = values.value(0);
    return DisplayGrid(dsn + QStringLiteral(" - Files"), dsn, [&](Database &db) {
        // The option is read each time the callback runs, so a changed setting shows at the next
        // fill. Without a stored setting the default 0 makes all false.
        const bool all = Settings::GetInt(QStringLiteral("Options"), QStringLiteral("SysTables"), 0) != 0;
        // The grid's query selects KX_FILE columns by name, so its own column
        // descriptions are the fields the key filter needs.
        RefillFrom(db, FileSql::FilesGridQuery(all));
    });
}

QWidget *frmFiles::EditorFor(int col) const
{
    switch (col) {
    case RecordSize:
        return ctlLUCell(0);
    case FileOrganisation:
        return cboCell(0);
    case RecordType:
        return cboCell(1);
    default:
        return txtCell();
    }
}

// A system file's row as it is stored: a row whose name was typed as a
// system file's stays open, so that the name refused can be mended.
bool frmFiles::RowReadOnly(int row) const
{
    return CatalogSchema::IsSystemFile(StoredName(row, FileName, origFileName_));
}

void frmFiles::CaptureKey(int row) { origFileName_ = grd()->TextMatrix(row, FileName); }

std::optional<QString> frmFiles::CellRule(int row, int col)
{
    return FileRecord::ValidateGridCell(col, grd()->TextMatrix(row, col), origFileName_,
                                        [this](const QString &name) {
                                            return FileSql::FileNames().Holds(Db(), name, origFileName_);
                                        });
}

bool frmFiles::CommitRow(int row, bool keyChanged)
{
    // CellRule must have passed the record size before this point: the result of RecordSizeInRange
    // is dereferenced below without a test, and an empty one would be undefined behaviour.
    FileRecord::Values values = RowValues(row);
    // The check let through only a whole number, written as such.
    values.recordSize = QString::number(*FileRecord::RecordSizeInRange(values.recordSize));
    const auto commit = [&] {
        return FileSql::CommitGridRow(Db(), Dsn(), values, origFileName_, keyChanged, Routine("EnterCell"));
    };
    // Only a stored row whose name changed is a rename. A new row that goes from an empty name to
    // ORDERS commits straight away, while ORDERS changed to SALES takes the path below.
    if (!keyChanged || origFileName_.isEmpty())
        return commit();
    // The object is named so that it lives until commit() has returned; an unnamed temporary would
    // be gone before the commit began.
    const RenameProgress progress(Router(), QStringLiteral("File"), origFileName_, values.fileName);
    return commit();
}

QString frmFiles::FolderKey() const
{
    return NodeKey::Path(QStringLiteral("FI"), {Dsn()});
}

QStringList frmFiles::BlankRow() const
{
    const FileRecord::Values blank = FileSql::BlankGridRow();
    return {blank.fileName,         blank.openString, blank.recordSize,
            blank.fileOrganisation, blank.recordType, blank.remarks};
}

void frmFiles::ctlLUCell_ButtonClick()
{
    const QString routine = Routine("ctlLUCell_ButtonClick");
    ProcedureScope scope(routine);
    // A new row has no stored name under which fields could exist, so the user is told why nothing
    // can be calculated.
    if (origFileName_.isEmpty()) {
        Inform(QStringLiteral("You need to add some Fields to this File before I can calculate the Record Size.."));
        return;
    }
    // The size goes into the open lookup editor and not into the grid cell. If none comes back,
    // the editor keeps its text.
    if (const std::optional<qint64> size = FileSql::ReadRecordSize(Db(), origFileName_, routine))
        ctlLUCell(0)->SetText(QString::number(*size));
}

FileRecord::Values frmFiles::RowValues(int row) const
{
    return {grd()->TextMatrix(row, FileName),         grd()->TextMatrix(row, OpenString),
            grd()->TextMatrix(row, RecordSize),       grd()->TextMatrix(row, FileOrganisation),
            grd()->TextMatrix(row, RecordType),       grd()->TextMatrix(row, Remarks)};
}

int frmFiles::ToBoolean(const QString &text) { return modGrid::IsYes(text); }

int frmFiles::ToSearchable(const QString &text)
{
    // The texts are compared exactly, case included: "Searchable" gives 3, while "searchable"
    // falls through to 0 like any unknown text.
    if (text == QLatin1String("LIKE only"))
        return 1;
    if (text == QLatin1String("All except LIKE"))
        return 2;
    if (text == QLatin1String("Searchable"))
        return 3;
    return 0;
}
