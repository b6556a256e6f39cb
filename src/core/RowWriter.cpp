#include "core/RowWriter.h"

#include "core/dao/DBEngine.h"
#include "core/dao/Database.h"
#include "core/dao/FieldType.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "core/modDatabase.h"

#include <algorithm>

namespace {

constexpr qsizetype MostMarkers = 999;
constexpr qsizetype MostRows = 50;
const QString SavepointName = QStringLiteral("KX_ROWS");

// The number a checked text reads as, in the form that keeps it exact: a
// whole number that fits 64 bits as one, anything else as a double, as the
// data source reads a literal.
QVariant NumberOf(const QString &text)
{
    if (text.isEmpty())
        return QVariant(qlonglong(0));
    // A short run of digits, as nearly every number is, is read on the spot.
    const QChar *chars = text.constData();
    const bool sign = chars[0] == QLatin1Char('-') || chars[0] == QLatin1Char('+');
    if (text.size() - sign > 0 && text.size() - sign <= 18) {
        qlonglong value = 0;
        qsizetype i = sign;
        for (; i < text.size() && chars[i] >= QLatin1Char('0') && chars[i] <= QLatin1Char('9'); ++i)
            value = value * 10 + (chars[i].unicode() - u'0');
        if (i == text.size())
            return QVariant(chars[0] == QLatin1Char('-') ? -value : value);
    }
    bool whole = false;
    if (!text.contains(QLatin1Char('.'))) {
        const qlonglong value = text.toLongLong(&whole);
        if (whole)
            return QVariant(value);
    }
    return QVariant(text.toDouble());
}

}

RowWriter::RowWriter(Database &db) : db_(db) {}

std::optional<int> RowWriter::Known(const QString &table, const QStringList &columns) const
{
    // Rows of a shape already known come with the very list of columns it
    // was made with, which compares at once.
    for (size_t shape = 0; shape < layouts_.size(); ++shape)
        if (layouts_[shape].columns.constData() == columns.constData() && layouts_[shape].table == table &&
            layouts_[shape].columns.size() == columns.size())
            return static_cast<int>(shape);
    return std::nullopt;
}

int RowWriter::Shape(const QString &table, const QStringList &columns, const FieldInfos &fields)
{
    if (const std::optional<int> known = Known(table, columns))
        return *known;
    const QString key = table + QLatin1Char('(') + columns.join(QLatin1Char(',')) + QLatin1Char(')');
    const auto known = shapes_.constFind(key);
    if (known != shapes_.cend())
        return *known;
    if (columns.isEmpty())
        ProgramError::Raise(ProgramError::InvalidProcedureCall);
    Layout layout;
    layout.table = table;
    layout.columns = columns;
    layout.fields = fields;
    for (const QString &column : columns) {
        const auto field = std::find_if(fields.cbegin(), fields.cend(), [&](const Recordset::Column &candidate) {
            return candidate.name.compare(column, Qt::CaseInsensitive) == 0;
        });
        if (field == fields.cend())
            ProgramError::Raise(ProgramError::ItemNotFound);
        layout.text << FieldType::IsText(field->type);
    }
    layouts_.push_back(std::move(layout));
    const int shape = static_cast<int>(layouts_.size() - 1);
    shapes_.insert(key, shape);
    return shape;
}

RowWriter::Row RowWriter::Checked(int shape, QStringList values) const
{
    const Layout &layout = layouts_.at(static_cast<size_t>(shape));
    if (values.size() != layout.columns.size())
        ProgramError::Raise(ProgramError::InvalidProcedureCall);
    Row row{shape, std::move(values), {}};
    row.bound.reserve(row.values.size());
    for (qsizetype i = 0; i < row.values.size(); ++i)
        row.bound << CheckedValue(layout, i, row.values[i]);
    return row;
}

QVariant RowWriter::CheckedValue(const Layout &layout, qsizetype column, const QString &text)
{
    if (layout.text[column])
        return QVariant(text);
    if (!modDatabase::IsNumber(text))
        ProgramError::Raise(ProgramError::TypeMismatch);
    return NumberOf(text);
}

RowWriter::Row RowWriter::CheckedOrNull(int shape, const QList<QVariant> &values) const
{
    const Layout &layout = layouts_.at(static_cast<size_t>(shape));
    if (values.size() != layout.columns.size())
        ProgramError::Raise(ProgramError::InvalidProcedureCall);
    Row row{shape, {}, {}};
    row.values.reserve(values.size());
    row.bound.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant &value = values[i];
        if (value.isNull()) {
            row.values << QString();
            row.bound << QVariant();
            continue;
        }
        QString text = value.toString();
        // A text already held as one is bound as it stands.
        row.bound << (layout.text[i] && value.typeId() == QMetaType::QString ? value
                                                                             : CheckedValue(layout, i, text));
        row.values << std::move(text);
    }
    return row;
}

RowWriter::Row RowWriter::AsRead(int shape, const QList<QVariant> &values) const
{
    const Layout &layout = layouts_.at(static_cast<size_t>(shape));
    if (values.size() != layout.columns.size())
        ProgramError::Raise(ProgramError::InvalidProcedureCall);
    Row row{shape, {}, {}};
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant &value = values[i];
        const bool null = !value.isValid() || value.isNull();
        const QString text = null ? QString() : value.toString();
        row.values << text;
        if (null)
            row.bound << QVariant();
        else if (layout.text[i] || !modDatabase::IsNumber(text))
            row.bound << QVariant(text);
        else
            row.bound << NumberOf(text);
    }
    return row;
}

void RowWriter::Insert(const Row &row)
{
    Layout &layout = layouts_.at(static_cast<size_t>(row.shape));
    PreparedStatement &statement = Statement(layout, 1);
    Set(statement, 0, layout, row);
    statement.Run([&] { return AsRun({&row}); });
}

// The row's values go to the markers from first on as they stand, without a
// list of them made per run: a text from its text, a number as the number
// Checked read.
void RowWriter::Set(PreparedStatement &statement, int first, const Layout &layout, const Row &row)
{
    if (row.bound.size() != layout.columns.size() || row.values.size() != layout.columns.size())
        ProgramError::Raise(ProgramError::InvalidProcedureCall);
    for (int i = 0; i < static_cast<int>(row.bound.size()); ++i) {
        const QVariant &value = row.bound[i];
        const int marker = first + i;
        if (value.isNull())
            statement.SetNull(marker);
        else if (layout.text[i] || value.typeId() == QMetaType::QString)
            statement.SetText(marker, row.values[i]);
        else if (value.typeId() == QMetaType::Double)
            statement.SetFraction(marker, value.toDouble());
        else
            statement.SetWhole(marker, value.toLongLong());
    }
}

int RowWriter::RowsPerStatement(int shape) const
{
    const Layout &layout = layouts_.at(static_cast<size_t>(shape));
    // Some data sources keep the rows a refused statement wrote before the
    // one it failed on: where no savepoint can undo them, the rows written
    // one by one after the refusal would meet them, and the statement's own
    // reason would never be shown.
    if (layout.singleRows || !TakesSavepoints())
        return 1;
    // Within the oldest limit of markers per statement the data source may
    // have (999); past some dozens of rows a longer statement gains nothing.
    return static_cast<int>(std::clamp<qsizetype>(MostMarkers / layout.columns.size(), 1, MostRows));
}

void RowWriter::InsertAll(const QList<const Row *> &rows)
{
    if (rows.isEmpty())
        return;
    Layout &layout = layouts_.at(static_cast<size_t>(rows.first()->shape));
    if (rows.size() > RowsPerStatement(rows.first()->shape))
        ProgramError::Raise(ProgramError::InvalidProcedureCall);
    Write(layout, rows, true);
}

void RowWriter::Write(Layout &layout, const QList<const Row *> &rows, bool undoable)
{
    if (rows.size() == 1) {
        Insert(*rows.first());
        return;
    }
    PreparedStatement *statement = nullptr;
    try {
        statement = &Statement(layout, static_cast<int>(rows.size()));
    } catch (const RuntimeError &) {
        // A data source without rows of values in one INSERT refuses the
        // statement before any of its rows is written, as a refused
        // savepoint does: the caller writes them one by one, and from now
        // on they go one to a statement.
        layout.singleRows = true;
        throw;
    }
    const int columns = static_cast<int>(layout.columns.size());
    int first = 0;
    for (const Row *row : rows) {
        Set(*statement, first, layout, *row);
        first += columns;
    }
    const auto shown = [&] { return AsRun(rows); };
    if (undoable)
        RunUndoable(*statement, shown);
    else
        statement->Run(shown);
}

bool RowWriter::InsertAllOrNone(const QList<const Row *> &rows)
{
    if (rows.isEmpty())
        return true;
    if (!TakesSavepoints())
        return false;
    try {
        SetSavepoint();
    } catch (const std::exception &) {
        return false;
    }
    // A shape's rows keep their order among themselves; rows of another
    // shape never wait for them inside a transaction that takes all or none.
    std::vector<int> shapes;
    QHash<int, QList<const Row *>> byShape;
    for (const Row *row : rows) {
        auto group = byShape.find(row->shape);
        if (group == byShape.end()) {
            shapes.push_back(row->shape);
            group = byShape.insert(row->shape, {});
        }
        group->append(row);
    }
    try {
        for (const int shape : shapes) {
            const QList<const Row *> &group = byShape[shape];
            const qsizetype most = RowsPerStatement(shape);
            for (qsizetype first = 0; first < group.size(); first += most)
                Write(layouts_.at(static_cast<size_t>(shape)), group.mid(first, most), false);
        }
    } catch (const std::exception &) {
        // Rows that could not be undone must not be written again: the
        // refusal stands as the failure of them all.
        const DaoErrors errors = DBEngine::Errors();
        if (!EndSavepoint(true)) {
            DBEngine::SetErrors(errors);
            throw;
        }
        return false;
    }
    EndSavepoint(false);
    return true;
}

// A statement of several rows runs only under its savepoint: the rows a
// refused statement kept could not be undone without it. A data source that
// refuses the savepoint at this moment, though it took the transaction's
// own, has the statement refused before any of its rows is written; from
// then on they go one to a statement.
void RowWriter::RunUndoable(PreparedStatement &statement, const std::function<QString()> &shown)
{
    SetSavepoint();
    try {
        statement.Run(shown);
    } catch (...) {
        // The undo runs statements of its own; the errors stay the failure's.
        const DaoErrors errors = DBEngine::Errors();
        EndSavepoint(true);
        DBEngine::SetErrors(errors);
        throw;
    }
    EndSavepoint(false);
}

// Only inside a transaction: outside one each statement commits on its own,
// and a data source set to count as one without transactions is given none.
bool RowWriter::TakesSavepoints() const { return !noSavepoints_ && db_.TakesSavepoints(); }

void RowWriter::SetSavepoint()
{
    try {
        db_.SetSavepoint(SavepointName);
    } catch (const std::exception &) {
        noSavepoints_ = true;
        throw;
    }
}

// Best effort: an undo that fails leaves the rows as a data source without
// savepoints does, and a release that fails leaves a mark that the
// transaction's end lets go of; the statement's own outcome is what counts.
// Only a data source that has ended the whole transaction raises here.
bool RowWriter::EndSavepoint(bool undo)
{
    if (undo ? !db_.UndoToSavepoint(SavepointName) : !db_.ReleaseSavepoint(SavepointName)) {
        noSavepoints_ = true;
        return !undo;
    }
    return true;
}

PreparedStatement &RowWriter::Statement(Layout &layout, int rows)
{
    auto known = layout.statements.find(rows);
    if (known != layout.statements.end())
        return known->second;
    QStringList markers;
    for (qsizetype i = 0; i < layout.columns.size(); ++i)
        markers << QStringLiteral("?");
    const QString row = QLatin1Char('(') + markers.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList values;
    for (int i = 0; i < rows; ++i)
        values << row;
    const QString sql = QStringLiteral("INSERT INTO ") + layout.table + QStringLiteral(" (") +
                        layout.columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ") +
                        values.join(QStringLiteral(", "));
    return layout.statements.emplace(rows, db_.Prepare(sql)).first->second;
}

QString RowWriter::Statement(const Row &row, const QStringList &bareColumns) const
{
    return Statement(QList<const Row *>{&row}, bareColumns);
}

QString RowWriter::Statement(const QList<const Row *> &rows, const QStringList &bareColumns) const
{
    if (rows.isEmpty())
        return {};
    const Layout &layout = layouts_.at(static_cast<size_t>(rows.first()->shape));
    QStringList lists;
    lists.reserve(rows.size());
    for (const Row *row : rows) {
        QStringList written;
        for (qsizetype i = 0; i < layout.columns.size() && i < row->values.size(); ++i) {
            if (i < row->bound.size() && row->bound[i].isNull())
                written << QStringLiteral("NULL");
            else if (layout.text[i] || (i < row->bound.size() && row->bound[i].typeId() == QMetaType::QString))
                written << modDatabase::SQLLiteral(row->values[i]);
            else if (bareColumns.contains(layout.columns[i], Qt::CaseInsensitive))
                written << modDatabase::SQLBareNumber(row->values[i]);
            else
                written << modDatabase::SQLNumber(row->values[i]);
        }
        lists << QLatin1Char('(') + written.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return QStringLiteral("INSERT INTO ") + layout.table + QStringLiteral(" (") +
           layout.columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ") + lists.join(QStringLiteral(", "));
}

QString RowWriter::AsRun(const QList<const Row *> &rows) const
{
    return rows.isEmpty() ? QString()
                          : Statement(rows, layouts_.at(static_cast<size_t>(rows.first()->shape)).columns);
}
