/*
 * Supplies the record pane of one KX_FILE row with its controls, tree keys, titles, SQL statements
 * and checks, while the RecordPane base class drives the modes. The constructor lays out the boxes
 * under their column names, and Values() later reads them back by those same names for the insert,
 * the update and the validation. Statements on an existing row go by RowKey(), the pane's key, and
 * not by the text in the name box. A change of name therefore travels through Rename and not
 * through the update. Deleting passes through ConfirmCommitDelete, which may ask two questions.
 */
#include "editors/files/frmFile.h"

#include "core/dao/ColumnIndex.h"
#include "core/CatalogSchema.h"
#include "core/RenameBordersAhead.h"
#include "core/catalog/FileSql.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "core/modString.h"
#include "core/modUpdate.h"
#include "editors/common/TreeSync.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/panes/UpDown.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

namespace {

RecordPane::Points FilePoints()
{
    RecordPane::Points points;
    points.catalogTable = QStringLiteral("KX_FILE");
    points.tagWord = QStringLiteral("File");
    points.keyColumn = QStringLiteral("FILE_NAME");
    points.parentGrid = QStringLiteral("frmFiles");
    points.deleteQuestion = QStringLiteral("Are you sure you want to delete this File?");
    return points;
}

}

frmFile::frmFile(QWidget *parent) : RecordPane(QStringLiteral("frmFile"), FilePoints(), parent)
{
    AddTextBox(0, QStringLiteral("FILE_NAME"), QStringLiteral("File &Name:"),
               QStringLiteral("A unique name by which the selected file definition can be accessed from within the "
                              "table definition."));
    AddTextBox(1, QStringLiteral("OPEN_STRING"), QStringLiteral("Open &String:"));
    QLineEdit *size = AddTextBox(2, QStringLiteral("RECORD_SIZE"), QStringLiteral("&Record Size:"),
                                 QStringLiteral("The total length of all the fields in the file."));
    // The spinner holds the accepted range of the record size. ValidateFields takes its bounds
    // from this spinner, so a range changed here changes the check too, but not the text of the
    // note below.
    AddSpinner(0, size, static_cast<int>(FileRecord::MinRecordSize), static_cast<int>(FileRecord::MaxRecordSize));
    AddNote(QStringLiteral("lblPrompt(6)"), QStringLiteral("(0 to 65535)"));
    cmdCalcRecordSize_ = new QPushButton(QStringLiteral("="), this);
    cmdCalcRecordSize_->setObjectName(QStringLiteral("cmdCalcRecordSize"));
    cmdCalcRecordSize_->setToolTip(QStringLiteral("Calculate record size"));
    AddBeside(cmdCalcRecordSize_);
    connect(cmdCalcRecordSize_, &QPushButton::clicked, this, &frmFile::cmdCalcRecordSize_Click);
    AddDropdown(0, 3, QStringLiteral("FILE_ORGANISATION"),
                {QStringLiteral("INDEXED"), QStringLiteral("RELATIVE"), QStringLiteral("SEQUENTIAL")},
                QStringLiteral("File &Organisation:"),
                QStringLiteral("Used to specify the type of file being defined.  Supported types are Indexed, "
                               "Relative and Sequential.  The file organisation can be selected from the drop-down "
                               "list."));
    AddDropdown(1, 4, QStringLiteral("RECORD_TYPE"), {QStringLiteral("FIXED"), QStringLiteral("VARIABLE")},
                QStringLiteral("Record &Type:"),
                QStringLiteral("Defines the type of records stored in the file.  Supported types are Fixed and "
                               "Variable.  The record type can be selected from the dropdown list."));
    AddMemoBox(5, QStringLiteral("REMARKS"), QStringLiteral("Re&marks"),
               QStringLiteral("Any notes you wish to make about this File"));
    FinishControls();
}

void frmFile::Register()
{
    PaneRegistry::Register<frmFile>(QStringLiteral("frmFile"),
                                    {.displayValues = 2, .editValues = 2, .toolbar = QStringLiteral("tbrFile")});
}

FileRecord::Values frmFile::Values() const
{
    // The values are matched by position, so this order has to follow the members of
    // FileRecord::Values. Two entries swapped here would still compile, since each is text, and
    // would store values in the wrong columns.
    return {Text(QStringLiteral("FILE_NAME")),         Text(QStringLiteral("OPEN_STRING")),
            Text(QStringLiteral("RECORD_SIZE")),       Text(QStringLiteral("FILE_ORGANISATION")),
            Text(QStringLiteral("RECORD_TYPE")),       Text(QStringLiteral("REMARKS"))};
}

// ---- Keys and titles ----

QString frmFile::CalcParentKey() const
{
    // The folder key takes "FI" with the data source alone, while NodeKeyFor takes "fi" with the
    // data source and the file name. The case of the prefix tells the two apart and has to be
    // kept.
    return NodeKey::Path(QStringLiteral("FI"), {DataSource()});
}

QString frmFile::NodeKeyFor(const QString &key) const { return NodeKey::Path(QStringLiteral("fi"), {DataSource(), key}); }

QString frmFile::ViewTitle() const { return RowKey() + QStringLiteral(" - File Properties"); }
QString frmFile::AddTitle() const { return QStringLiteral("Add New File Definition to ") + DataSource(); }
QString frmFile::EditTitle() const { return RowKey() + QStringLiteral(" - Edit File Definition"); }
QString frmFile::DeleteTitle() const { return RowKey() + QStringLiteral(" - Delete File Definition"); }

// The test is on the pane's key, so typing a system file's name into the box does not by itself
// lock the pane.
bool frmFile::ReadOnly() const { return CatalogSchema::IsSystemFile(RowKey()); }

// ---- Statements ----

QString frmFile::SelectSql() const { return FileSql::SelectFile(RowKey()); }

QString frmFile::InsertSql() const { return FileSql::InsertFile(Values(), FieldInfo()); }

QString frmFile::UpdateSql() const
{
    // The name typed into the box is replaced by the pane's key, so the statement addresses the
    // row by its key and leaves a new name to Rename.
    FileRecord::Values values = Values();
    values.fileName = RowKey();
    return FileSql::UpdateFile(values);
}

QString frmFile::RenameKind() const { return QStringLiteral("File"); }

// The names of the file's fields are read before the pane's change opens
// its transaction, where a data source may hold every one of them at once.
std::shared_ptr<void> frmFile::BeforeRenameChange(const QString &oldKey, const QString &newKey)
{
    Q_UNUSED(newKey);
    // The batches are asked for under the old name, the one the fields still carry at this point.
    // The caller owns the result through the shared pointer, and what was read ahead lives as long
    // as that pointer is held.
    return std::make_shared<RenameBordersAhead>(Db(), modUpdate::FileBatches(oldKey));
}

bool frmFile::Rename(const QString &oldKey, const QString &newKey)
{
    return modUpdate::UpdateFile(DataSource(), oldKey, newKey);
}

QStringList frmFile::DeleteSql() const { return FileSql::DeleteFile(RowKey()); }

// The fields go with the file; the tables that present it stay, so the
// user is warned about the first of them.
bool frmFile::ConfirmCommitDelete()
{
    // Both questions have to be answered with yes. A query that fails counts as a no, so nothing
    // is deleted on the strength of a count or a table list that could not be read.
    const QString routine = Routine("tbr_ButtonClick");
    QString sql = FileSql::CountFieldsQuery(RowKey());
    long fields = 0;
    QString table;
    if (!StandardHandler::RunStep(routine, sql, [&] {
            fields = Db().OpenRecordset(sql).Fields(QStringLiteral("RECORD_COUNT")).Value().toLongLong();
        }))
        return false;
    // This question is asked whatever the count is, even for a file with 0 fields.
    if (!Confirm(QStringLiteral("Deleteing the File '") + RowKey() + QStringLiteral("' will also remove the ") +
                 QString::number(fields) + QLatin1Char(' ') + modString::Plural(QStringLiteral("Field"), fields) +
                 QStringLiteral(" attached to it.") + QStringLiteral("\r\n\r\n") +
                 QStringLiteral("Are you sure you wish to delete this File?")))
        return false;
    sql = FileSql::TablesUsingFileQuery(RowKey());
    bool used = false;
    if (!StandardHandler::RunStep(routine, sql, [&] {
            // The first table names the file; the others are not read.
            RowCursor tables = Db().OpenCursor(sql);
            // The column is looked up by name before any row is read. A missing column raises an
            // error inside the step, so it ends the confirmation like a failed query and no row is
            // read with index -1.
            const int name = ColumnIndex(tables.Columns(), QStringLiteral("TABLE_NAME"));
            if (name < 0)
                ProgramError::Raise(ProgramError::ItemNotFound);
            // On an empty result Next() gives false, so used stays false and the table name stays
            // empty.
            used = tables.Next();
            if (used)
                table = tables.Value(name).toString();
        }))
        return false;
    // With no table using the file the left side is already true and the second question is
    // skipped. Otherwise the answer to it decides.
    return !used || Confirm(QStringLiteral("Warning this file is referenced by Table '") + table + QStringLiteral("'") +
                            QStringLiteral("\r\n") + QStringLiteral("Are you sure you want to remove it?"));
}

// ---- Checks ----

bool frmFile::ValidateFields()
{
    const QString routine = Routine("ValidateFields");
    ProcedureScope scope(routine);
    FileRecord::Values values = Values();
    // For these two columns the check uses what the drop-downs show at this moment, in place of
    // the text Values() read for them.
    values.fileOrganisation = cboDropdown(0)->currentText();
    values.recordType = cboDropdown(1)->currentText();
    QString sql;
    std::optional<FileRecord::Failure> failure;
    const bool ran = StandardHandler::RunStep(routine, sql, [&] {
        // The name lookup is handed over as a callback, so the database is asked only if Validate
        // calls it. Until then sql stays empty, and it receives the text of the query just before
        // the query runs.
        failure = FileRecord::Validate(
            values, RowKey(), DataSource(),
            [&](const QString &name) {
                const NameListing files = FileSql::FileNames();
                sql = files.Sql();
                return files.Holds(Db(), name, RowKey());
            },
            spnUpDn(0)->Min(), spnUpDn(0)->Max());
    });
    // Two outcomes are kept apart: ran is false when the check itself broke off, and failure is
    // set when the check finished and found a value to refuse. Only the second has a message and a
    // box to send the user to.
    if (!ran)
        return false;
    if (failure) {
        Refuse(failure->message, failure->focus);
        return false;
    }
    return true;
}

void frmFile::cmdCalcRecordSize_Click()
{
    const QString routine = Routine("cmdCalcRecordSize_Click");
    ProcedureScope scope(routine);
    // Without a key there is no stored file whose fields could be added up, so the click does
    // nothing.
    if (RowKey().isEmpty())
        return;
    // The size is read for the file under its key, even if another name has been typed meanwhile.
    // It is only put into the box and is stored when the user commits; if no size comes back, the
    // box keeps its text.
    if (const std::optional<qint64> size = FileSql::ReadRecordSize(Db(), RowKey(), routine))
        SetText(QStringLiteral("RECORD_SIZE"), QString::number(*size));
}

// ---- Modes and the tree ----

void frmFile::EnableEdit(bool enabled)
{
    RecordPane::EnableEdit(enabled);
    // The button is created here and not through one of the base's box helpers, so its state is
    // set alongside the base's own.
    cmdCalcRecordSize_->setEnabled(enabled);
}

// The button shows while an existing file is edited. It stays hidden when adding, where there is
// no key to calculate from.
void frmFile::ModeEntered(Mode mode) { cmdCalcRecordSize_->setVisible(mode == Mode::Editing); }

QString frmFile::OpeningFocus(Mode mode) const
{
    Q_UNUSED(mode);
    return QStringLiteral("FILE_NAME");
}

void frmFile::AfterAdd()
{
    // The folder is refreshed before the selection, so that the new file's node can be in the tree
    // when it is selected. AfterEdit has no new node to bring in and only selects.
    TreeSync::RefreshFolder(CalcParentKey());
    TreeSync::Select(CalcNodeKey());
}

void frmFile::AfterEdit() { TreeSync::Select(CalcNodeKey()); }
