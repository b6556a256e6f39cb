#include "ComboTyping.h"
#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "editors/files/FormatBuilderDialog.h"
#include "editors/files/frmField.h"
#include "editors/files/frmFields.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/window/mdiMain.h"
#include "shell/panes/FlexGrid.h"
#include "shell/panes/ctlTextLookup.h"
#include "shell/panes/modBoundControls.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

using namespace EditorTestSupport;
using namespace ShellTestSupport;
using namespace TreeTestSupport;

// The grid of a file's fields against the demo catalog: the rows it shows,
// the cells a row's local type opens and fills, the checks before a row is
// written, and add, change and rename with the tree's Fields folder
// following.
class tst_frmFields : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void displayListsTheFieldsAndABlankRow_data();
    void displayListsTheFieldsAndABlankRow();
    void newFieldIsInsertedWhenTheCursorLeavesIt_data();
    void newFieldIsInsertedWhenTheCursorLeavesIt();
    void changedCellsOfAStoredFieldAreUpdated();
    void renameCarriesTheNameIntoTheColumns_data();
    void renameCarriesTheNameIntoTheColumns();
    void renameRefusedHalfWayLeavesNothingOfIt_data();
    void renameRefusedHalfWayLeavesNothingOfIt();
    void typeChoiceFillsAndGovernsTheCells_data();
    void typeChoiceFillsAndGovernsTheCells();
    void openingAnEditorRewritesNothing();
    void precisionFollowsTheLength_data();
    void precisionFollowsTheLength();
    void typeMissingFromTheCatalogAppliesNoRules();
    void badRowWritesNothingAndSaysWhy_data();
    void badRowWritesNothingAndSaysWhy();
    void newFieldWithoutATypeIsAskedForItsType();
    void lookupsProposeNumberAndOffset();
    void typedKeysFollowTheirColumnsField_data();
    void typedKeysFollowTheirColumnsField();
    void keysTypedOnTheTypeDropdownPickAType();
    void systemFileIsReadOnly();
    void upButtonShowsTheFile();
    void scrollingEndsTheOpenEdit();
    void builtFormatMeetsTheColumnSize_data();
    void builtFormatMeetsTheColumnSize();

private:
    frmFields *pane() const { return editor_.Loaded<frmFields>("frmFields"); }
    FlexGrid *grid() const { return pane()->grd(); }
    QString fileKey(const QString &file) const { return CatalogKeys::File(editor_.dsn, file); }
    QString folderKey(const QString &file) const { return CatalogKeys::FieldsFolder(editor_.dsn, file); }
    QString fieldKey(const QString &field) const { return CatalogKeys::Field(editor_.dsn, "CUSTOMER", field); }
    void display(const QString &file = QStringLiteral("CUSTOMER"))
    {
        editor_.Display("frmFields", {editor_.dsn, file});
    }
    int rowOf(const QString &field) const { return RowOf(grid(), field); }
    int blankRow() const { return grid()->Rows() - 1; }
    QStringList cells(int row) const { return Cells(grid(), row); }
    bool open(int row, int col) { return OpenCell(pane(), row, col); }
    void edit(int row, int col, const QString &text) { QVERIFY(Edit(pane(), row, col, text)); }
    void escape() { Escape(pane()); }

    EditorSession editor_;
};

void tst_frmFields::init()
{
    QVERIFY(editor_.Start("FIELDGRID"));
    // A binary type whose second item is STRING, read when the data source connects.
    editor_.db->Exec("INSERT INTO KX_LOCDT VALUES ('BINARY_STRING', 'BINARY', "
              "'BINARY;STRING;DEFAULT_LENGTH=6;DEFAULT_PRECISION=1;MIN_LENGTH=2;MAX_LENGTH=40;', '')");
    // A date and a time whose format may be built: their length is not fixed.
    editor_.db->Exec("INSERT INTO KX_LOCDT VALUES ('BUILT_DATE', 'DATE', "
              "';STRING;DEFAULT_LENGTH=8;DEFAULT_FORMAT=YYYYMMDD;', '')");
    editor_.db->Exec("INSERT INTO KX_LOCDT VALUES ('BUILT_TIME', 'TIME', "
              "';STRING;DEFAULT_LENGTH=6;DEFAULT_FORMAT=HHMMSS;', '')");
    QVERIFY(editor_.Open(folderKey("CUSTOMER")));
    display();
}

void tst_frmFields::cleanup() { editor_.Finish(); }

void tst_frmFields::displayListsTheFieldsAndABlankRow_data()
{
    QTest::addColumn<QString>("fieldOrder");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("by name") << "0" << QStringList{"CITY", "CREDIT", "CUST_NAME", "CUST_NO", "OPENED"};
    QTest::newRow("by offset") << "1" << QStringList{"CUST_NO", "CUST_NAME", "CITY", "OPENED", "CREDIT"};
}

void tst_frmFields::displayListsTheFieldsAndABlankRow()
{
    QFETCH(QString, fieldOrder);
    QFETCH(QStringList, names);
    Store("Options", "FieldOrder", fieldOrder);
    display();

    QCOMPARE(grid()->Rows(), int(names.size()) + 2);
    QStringList shown;
    for (int row = 1; row < blankRow(); ++row)
        shown << grid()->TextMatrix(row, 0);
    QCOMPARE(shown, names);
    QCOMPARE(cells(0), (QStringList{"Field Name", "Field Number", "Offset", "Local Type Name", "Length", "Precision",
                                    "Scale", "Encrypted", "Format", "Default Value", "Remarks"}));
    // The encryption code shows as its text.
    QCOMPARE(cells(rowOf("CREDIT")), (QStringList{"CREDIT", "5", "82", "PACKED_DECIMAL", "4", "8", "2",
                                                  "Yes - Read/Write", "", "0", "Credit limit, encrypted"}));
    QCOMPARE(grid()->TextMatrix(rowOf("CITY"), 7), QStringLiteral("No"));
    QCOMPARE(cells(blankRow()), (QStringList{"", "", "", "", "", "", "", "No", "", "", ""}));
    QCOMPARE(grid()->Row(), 1);
    QCOMPARE(grid()->Col(), 0);
    QCOMPARE(pane()->EditRow(), 0);
}

void tst_frmFields::newFieldIsInsertedWhenTheCursorLeavesIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "NOTES";
    QTest::newRow("apostrophe and letters beyond ASCII") << "KUNDE'S_ÄNDERUNG€";
}

void tst_frmFields::newFieldIsInsertedWhenTheCursorLeavesIt()
{
    QFETCH(QString, name);
    const int row = blankRow();
    const int rows = grid()->Rows();
    edit(row, 0, name);
    edit(row, 1, "6");
    edit(row, 2, "90");
    edit(row, 3, "STRING");
    edit(row, 7, "Yes - Read Only");
    edit(row, 10, "It's Ü");
    QVERIFY(pane()->KeyChanged());
    grid()->SetRow(1);

    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_FIELD WHERE FIELD_NAME = '" + Quoted(name) + "'"),
             QStringList{"CUSTOMER|6|" + name + "|STRING|90|10|10|0|2|||It's Ü"});
    QCOMPARE(grid()->Rows(), rows + 1);
    QCOMPARE(grid()->Row(), rows);
    QCOMPARE(grid()->TextMatrix(rows, 7), QStringLiteral("No"));
    QVERIFY(!pane()->RowChanged());
    QVERIFY(pane()->OrigFieldName().isEmpty());
    QVERIFY(editor_.Tree()->Find(fieldKey(name)));
}

// The row's own number, however written, is no collision.
void tst_frmFields::changedCellsOfAStoredFieldAreUpdated()
{
    const int row = rowOf("CITY");
    const int rows = grid()->Rows();
    edit(row, 1, "03");
    edit(row, 2, "50");
    edit(row, 9, "Zürich's");
    edit(row, 7, "Yes - Read Only");
    QVERIFY(!pane()->KeyChanged());
    grid()->SetRow(OtherRow(row));

    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_FIELD WHERE FIELD_NAME = 'CITY'"),
             QStringList{"CUSTOMER|3|CITY|STRING|50|30|30|0|2||Zürich's|Head office's city"});
    QCOMPARE(grid()->Rows(), rows);
    QVERIFY(!pane()->RowChanged());
    QCOMPARE(editor_.Questions(), QStringList());
}

void tst_frmFields::renameCarriesTheNameIntoTheColumns_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("stored");
    QTest::newRow("with a new offset")
        << "CITY" << "STADT" << "50" << "CUSTOMER|3|STADT|STRING|50|30|30|0|0||Zürich|Head office's city";
    // ORDERS has a field of the same name, which its table's column maps.
    QTest::newRow("name another file's field shares")
        << "CUST_NO" << "KUNDE_NO" << "" << "CUSTOMER|1|KUNDE_NO|BINARY_INTEGER|0|4|10|0|0|||Customer number";
}

// A rename typed into the grid carries the new name into every column that
// maps the field through a table of the file, as the field's record pane
// does, with the offset the row shows; the columns of another file's field
// of that name keep it. The tree's Fields folder lists the new name.
void tst_frmFields::renameCarriesTheNameIntoTheColumns()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, offset);
    QFETCH(QString, stored);
    const QString mappingIt = "SELECT DATABASE_NAME || '.' || TABLE_NAME FROM KX_COLUMN WHERE FIELD_NAME = '%1' "
                              "AND (DATABASE_NAME, TABLE_NAME) IN (SELECT DATABASE_NAME, TABLE_NAME FROM KX_TABLE "
                              "WHERE FILE_NAME = '%2') "
                              "ORDER BY 1";
    const QStringList columns = editor_.db->Rows(mappingIt.arg(Quoted(from), "CUSTOMER"));
    QCOMPARE(columns.size(), 2);
    const QStringList others = editor_.db->Rows(mappingIt.arg(Quoted(from), "ORDERS"));
    QVERIFY(editor_.Tree()->Find(fieldKey(from)));
    const int row = rowOf(from);
    QVERIFY(TypeOverCell(pane(), row, 0, to));
    if (!offset.isEmpty())
        QVERIFY(TypeOverCell(pane(), row, 2, offset));
    ClickCell(pane(), OtherRow(row), 0);

    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = '" +
                               Quoted(from) + "'"),
             QStringLiteral("0"));
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_FIELD WHERE FIELD_NAME = '" + Quoted(to) + "'"),
             QStringList{stored});
    QCOMPARE(editor_.db->Rows(mappingIt.arg(Quoted(to), "CUSTOMER")), columns);
    QCOMPARE(editor_.db->Rows(mappingIt.arg(Quoted(from), "CUSTOMER")), QStringList());
    QCOMPARE(editor_.db->Rows(mappingIt.arg(Quoted(from), "ORDERS")), others);
    QVERIFY(!pane()->RowChanged());
    QVERIFY(pane()->OrigFieldName().isEmpty());
    QCOMPARE(editor_.Responder().Errors().size(), 0);
    QVERIFY(editor_.Tree()->Find(fieldKey(to)));
    QVERIFY(!editor_.Tree()->Find(fieldKey(from)));
}

void tst_frmFields::renameRefusedHalfWayLeavesNothingOfIt_data()
{
    QTest::addColumn<bool>("savepoints");
    QTest::newRow("with savepoints") << true;
    QTest::newRow("without savepoints") << false;
}

// The data source refuses the column of the second table that maps CITY as
// it takes the new name, when the field's row and the first table's column
// have taken it already. After Ignore nothing of the rename stands, and the
// row stays pending under the name typed.
void tst_frmFields::renameRefusedHalfWayLeavesNothingOfIt()
{
    QFETCH(bool, savepoints);
    if (!savepoints) {
        editor_.Finish();
        QVERIFY(editor_.StartWithoutSavepoints("FIELDGRIDNOSAVEPOINTS"));
        QVERIFY(editor_.Open(folderKey("CUSTOMER")));
        display();
    }
    editor_.db->Exec("CREATE TRIGGER refuse BEFORE UPDATE ON KX_COLUMN WHEN OLD.DATABASE_NAME = 'MÜNCHEN' "
                     "BEGIN SELECT RAISE(FAIL, 'refused'); END");
    editor_.ExpectRefusedRename(pane(), rowOf("CITY"), "TOWN", "refused");
    QCOMPARE(pane()->OrigFieldName(), QStringLiteral("CITY"));
    QVERIFY(editor_.Tree()->Find(fieldKey("CITY")));
    QVERIFY(!editor_.Tree()->Find(fieldKey("TOWN")));
}

void tst_frmFields::typeChoiceFillsAndGovernsTheCells_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("filled");
    QTest::addColumn<QList<int>>("opening");
    QTest::newRow("length within bounds") << "STRING" << QStringList{"10", "10", "0", ""} << QList<int>{4};
    QTest::newRow("all fixed") << "FLOAT" << QStringList{"8", "15", "0", ""} << QList<int>{};
    QTest::newRow("signed integer") << "BINARY_INTEGER" << QStringList{"4", "10", "0", ""} << QList<int>{4, 5};
    QTest::newRow("unsigned integer") << "UNSIGNED_INTEGER" << QStringList{"4", "10", "0", ""} << QList<int>{4, 5};
    QTest::newRow("packed") << "PACKED_DECIMAL" << QStringList{"5", "10", "2", ""} << QList<int>{4, 5, 6};
    QTest::newRow("zoned with scale") << "ZONED" << QStringList{"10", "10", "0", ""} << QList<int>{4, 6};
    QTest::newRow("default format of a fixed length")
        << "DATE" << QStringList{"8", "8", "0", "YYYYMMDD"} << QList<int>{};
    QTest::newRow("binary keeps its precision") << "BINARY_DATA" << QStringList{"16", "16", "0", ""}
                                                << QList<int>{4, 5};
    QTest::newRow("binary string doubles the length")
        << "BINARY_STRING" << QStringList{"6", "12", "0", ""} << QList<int>{4, 5};
}

void tst_frmFields::typeChoiceFillsAndGovernsTheCells()
{
    QFETCH(QString, type);
    QFETCH(QStringList, filled);
    QFETCH(QList<int>, opening);
    const int row = blankRow();
    edit(row, 3, type);
    grid()->SetCol(0);
    QCOMPARE(grid()->TextMatrix(row, 3), type);
    QCOMPARE(cells(row).mid(4, 3) << grid()->TextMatrix(row, 8), filled);
    for (int col : {4, 5, 6, 8}) {
        QCOMPARE(open(row, col), opening.contains(col));
        escape();
    }
    // The other cells always open. Esc moves the cursor on, and from the
    // last column off this pending row, which its check would hold: the
    // last editor is left by a move within the row instead.
    const int last = grid()->Cols() - 1;
    for (int col : {0, 1, 2, 3, 7, 9, 10}) {
        QVERIFY(open(row, col));
        if (col == last)
            grid()->SetCol(0);
        else
            escape();
    }
    QVERIFY(pane()->CellEditor()->isHidden());
    QCOMPARE(editor_.Questions(), QStringList());
}

// Only a type chosen and written into its cell rewrites the governed cells.
void tst_frmFields::openingAnEditorRewritesNothing()
{
    const int row = rowOf("CUST_NO");
    const QStringList before = cells(row);
    for (int col : {3, 4, 5}) {
        QVERIFY(open(row, col));
        escape();
    }
    QCOMPARE(cells(row), before);
    // A type chosen and dropped by Esc leaves the row as it was.
    edit(row, 3, "PACKED_DECIMAL");
    escape();
    grid()->SetCol(0);
    QCOMPARE(cells(row), before);
    QVERIFY(!pane()->RowChanged());

    // A new row without a type opens none of the cells its type governs.
    for (int col : {4, 5, 6, 8}) {
        QVERIFY(!open(blankRow(), col));
        escape();
    }
}

void tst_frmFields::precisionFollowsTheLength_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("stored");
    QTest::newRow("precision of its own none") << "CUST_NAME" << "50" << "50|50";
    QTest::newRow("packed, two digits a byte") << "CREDIT" << "6" << "6|12";
}

// Where the precision follows the length, a stored row of another length
// than the type's default passes its checks, and a new length carries into
// the precision cell, which does not open.
void tst_frmFields::precisionFollowsTheLength()
{
    QFETCH(QString, field);
    QFETCH(QString, length);
    QFETCH(QString, stored);
    const int row = rowOf(field);
    edit(row, 10, "checked");
    grid()->SetRow(OtherRow(row));
    QCOMPARE(editor_.db->Value("SELECT REMARKS FROM KX_FIELD WHERE FIELD_NAME = '" + field + "'"),
             QStringLiteral("checked"));

    edit(row, 4, length);
    grid()->SetRow(OtherRow(row));
    QCOMPARE(editor_.db->Rows("SELECT LENGTH, PRECISION FROM KX_FIELD WHERE FIELD_NAME = '" + field + "'"),
             QStringList{stored});
    QCOMPARE(editor_.Questions(), QStringList());
}

// A stored type that the local type catalog no longer holds: the governed
// cells open, keep their values and are held to their columns' bounds.
void tst_frmFields::typeMissingFromTheCatalogAppliesNoRules()
{
    editor_.db->Exec("UPDATE KX_FIELD SET LOCAL_TYPE_NAME = 'GONE''S_TYPE' WHERE FIELD_NAME = 'CITY'");
    display();
    const int row = rowOf("CITY");
    const QStringList before = cells(row);
    for (int col : {4, 5, 6, 8}) {
        QVERIFY(open(row, col));
        escape();
    }
    QCOMPARE(cells(row), before);
    edit(row, 4, "300");
    edit(row, 5, "300");
    grid()->SetRow(OtherRow(row));
    QCOMPARE(editor_.db->Rows("SELECT LOCAL_TYPE_NAME, LENGTH, PRECISION FROM KX_FIELD WHERE FIELD_NAME = 'CITY'"),
             QStringList{"GONE'S_TYPE|300|300"});

    editor_.Prompt().Answer(Prompt::Ok);
    edit(row, 6, "33");
    grid()->SetRow(OtherRow(row));
    QCOMPARE(editor_.Questions(), QStringList{"Scale is out of range.\r\nPlease enter a value between -32 and 32."});
    QCOMPARE(editor_.db->Value("SELECT SCALE FROM KX_FIELD WHERE FIELD_NAME = 'CITY'"), QStringLiteral("0"));
    escape();
}

void tst_frmFields::badRowWritesNothingAndSaysWhy_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("failingCol");
    const QString number = "Field Number is out of range.\r\nPlease enter a value between 1 and 65535.";
    QTest::newRow("new row without a name") << "" << 1 << "7" << "The Field Name cannot be blank" << 0;
    QTest::newRow("stored name emptied") << "CITY" << 0 << "" << "The Field Name cannot be blank" << 0;
    QTest::newRow("name of another field")
        << "CITY" << 0 << "CUST_NO" << "The Field Name 'CUST_NO' already has already been used in this File." << 0;
    QTest::newRow("number of another field")
        << "CITY" << 1 << "1" << "That Field Number has already been used in this File." << 1;
    QTest::newRow("number 0") << "CITY" << 1 << "0" << number << 1;
    QTest::newRow("number 65536") << "CITY" << 1 << "65536" << number << 1;
    QTest::newRow("number with a fraction") << "CITY" << 1 << "7.5" << number << 1;
    QTest::newRow("number with letters") << "CITY" << 1 << "7x" << number << 1;
    QTest::newRow("number pasted with a blank") << "CITY" << 1 << " 7" << number << 1;
    QTest::newRow("offset negative") << "CITY" << 2 << "-1"
                                     << "Offset is out of range.\r\nPlease enter a value between 0 and 65535." << 2;
    QTest::newRow("length beyond the type")
        << "CITY" << 4 << "255" << "Length is out of range.\r\nPlease enter a value between 1 and 254." << 4;
    QTest::newRow("precision of packed length")
        << "CREDIT" << 5 << "10" << "Precision is out of range.\r\nPlease enter a value between 8 and 9." << 5;
    QTest::newRow("scale beyond the type")
        << "CREDIT" << 6 << "10" << "Scale is out of range.\r\nPlease enter a value between 0 and 9." << 6;
}

void tst_frmFields::badRowWritesNothingAndSaysWhy()
{
    QFETCH(QString, field);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, failingCol);
    editor_.ExpectRefusal(pane(), field.isEmpty() ? blankRow() : rowOf(field), col, text, message, failingCol);
    escape();
}

// The user types a new field's name, number and offset, Tab between them,
// leaves its type empty and clicks another row: the row's check asks for
// the type, with the record pane's own words, and puts the cursor on the
// type's drop-down, where a type typed lets the row be written; the length
// without a type, whose cell opens no editor, is not what is asked for.
void tst_frmFields::newFieldWithoutATypeIsAskedForItsType()
{
    const QStringList before = editor_.db->Dump();
    const int row = blankRow();
    ClickCell(pane(), row, frmFields::FieldName);
    for (const QString &typed : {QStringLiteral("NOTYPE"), QStringLiteral("6"), QStringLiteral("22")}) {
        QTest::keyClick(QApplication::focusWidget(), typed.at(0).toLatin1());
        QVERIFY(!pane()->CellEditor()->isHidden());
        QTest::keyClicks(QApplication::focusWidget(), typed.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(grid()->Col(), int(frmFields::LocalTypeName));
    QCOMPARE(grid()->TextMatrix(row, frmFields::LocalTypeName), QString());

    const QString asked = QStringLiteral("Please select a Local Data Type for this field from the drop down list.");
    editor_.Prompt().Answer(Prompt::Ok);
    ClickCell(pane(), OtherRow(row), frmFields::FieldName);
    QCOMPARE(editor_.Questions(), QStringList{asked});
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(grid()->Row(), row);
    QCOMPARE(grid()->Col(), int(frmFields::LocalTypeName));
    auto *type = qobject_cast<QComboBox *>(pane()->CellEditor());
    QVERIFY(type && !type->isHidden());

    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused == type || type->isAncestorOf(focused));
    QTest::keyClicks(QApplication::focusWidget(), "string");
    QCOMPARE(type->currentText(), QStringLiteral("STRING"));
    ClickCell(pane(), OtherRow(row), frmFields::FieldName);
    QCOMPARE(editor_.Questions(), QStringList{asked});
    QCOMPARE(editor_.db->Rows("SELECT FIELD_NUMBER, OFFSET, LOCAL_TYPE_NAME FROM KX_FIELD WHERE FIELD_NAME = "
                              "'NOTYPE'"),
             QStringList{"6|22|STRING"});
    QVERIFY(!pane()->RowChanged());
}

void tst_frmFields::lookupsProposeNumberAndOffset()
{
    const int row = blankRow();
    editor_.Prompt().Answer(Prompt::Ok);
    QVERIFY(open(row, 2));
    pane()->ctlLUCell_ButtonClick(1);
    QCOMPARE(editor_.Questions(), QStringList{"Please enter a Field Number for this Field."});
    QCOMPARE(pane()->ctlLUCell(1)->Text(), QString());
    escape();

    QVERIFY(open(row, 1));
    pane()->ctlLUCell_ButtonClick(0);
    QCOMPARE(pane()->ctlLUCell(0)->Text(), QStringLiteral("6"));
    QVERIFY(pane()->CellChanged());
    grid()->SetCol(2);
    QCOMPARE(grid()->TextMatrix(row, 1), QStringLiteral("6"));
    pane()->grd_DblClick();
    pane()->ctlLUCell_ButtonClick(1);
    // The lengths of fields 1 to 5: 4 + 40 + 30 + 8 + 4.
    QCOMPARE(pane()->ctlLUCell(1)->Text(), QStringLiteral("86"));

    // A number cell that holds no whole number proposes nothing.
    grid()->SetCol(1);
    QCOMPARE(grid()->TextMatrix(row, 2), QStringLiteral("86"));
    edit(row, 1, "3 OR 1=1");
    grid()->SetCol(2);
    pane()->grd_DblClick();
    editor_.Prompt().Answer(Prompt::Ok);
    pane()->ctlLUCell_ButtonClick(1);
    QCOMPARE(editor_.Questions().size(), 2);
    QCOMPARE(pane()->ctlLUCell(1)->Text(), QStringLiteral("86"));
    escape();
}

void tst_frmFields::typedKeysFollowTheirColumnsField_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("name letter upper-cased") << int(frmFields::FieldName) << "q" << "Q";
    QTest::newRow("name space") << int(frmFields::FieldName) << " " << "_";
    QTest::newRow("number letter refused") << int(frmFields::FieldNumber) << "x" << "";
    QTest::newRow("number digit") << int(frmFields::FieldNumber) << "7" << "7";
    QTest::newRow("offset letter refused") << int(frmFields::Offset) << "x" << "";
    QTest::newRow("length letter refused") << int(frmFields::Length) << "x" << "";
    QTest::newRow("default value space") << int(frmFields::DefaultValue) << " " << " ";
    QTest::newRow("remarks as typed") << int(frmFields::Remarks) << "q" << "q";
}

// Each column's editor filters by the KX_FIELD field its header names, on a
// grid shown again after a first display as much as on the first.
void tst_frmFields::typedKeysFollowTheirColumnsField()
{
    QFETCH(int, col);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    display();
    const std::optional<QString> typed = TypedOnCell(pane(), rowOf("CITY"), col, key.at(0).toLatin1());
    // A key its box refuses opens no editor: the cell stays as it was.
    QCOMPARE(typed.has_value(), !shown.isEmpty());
    QCOMPARE(typed.value_or(QString()), shown);
}

// Keys typed one by one on the focused drop-down of the type cell reach its
// type-ahead: each leaves the first type that begins with the text typed so
// far, and a key that no type follows is swallowed.
void tst_frmFields::keysTypedOnTheTypeDropdownPickAType()
{
    QVERIFY(open(blankRow(), 3));
    auto *box = qobject_cast<QComboBox *>(pane()->CellEditor());
    QVERIFY(box);
    QVERIFY(box->count() > 0);
    box->setFocus();
    ComboTyping::CheckTypeAhead(box, box->itemText(box->count() - 1).left(2).toLower());
    escape();
    QCOMPARE(editor_.Questions(), QStringList());
}

void tst_frmFields::systemFileIsReadOnly()
{
    display("FIELD");
    const int rows = int(editor_.db->Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'FIELD'").toInt());
    QVERIFY(rows > 0);
    QCOMPARE(grid()->Rows(), rows + 1);
    grid()->SetRow(1);
    grid()->SetCol(2);
    pane()->grd_DblClick();
    QVERIFY(pane()->CellEditor()->isHidden());
    int backspace = 8;
    pane()->grd_KeyPress(backspace);
    QVERIFY(pane()->CellEditor()->isHidden());
    QVERIFY(!pane()->RowChanged());
}

void tst_frmFields::upButtonShowsTheFile()
{
    QToolBar *band = editor_.Main().Toolbar(QStringLiteral("tbrFields"));
    QVERIFY(band);
    QVERIFY(band->isVisible());
    pane()->tbr_ButtonClick(band->actions().value(0));
    QCOMPARE(editor_.Main().ActivePane()->objectName(), QStringLiteral("frmFile"));
    QCOMPARE(editor_.Tree()->SelectedItem(), editor_.Tree()->Find(fileKey("CUSTOMER")));
}

// The wheel turned with an editor open in the last column moves the cursor
// on to the next row, which commits the edited row.
void tst_frmFields::scrollingEndsTheOpenEdit()
{
    editor_.db->ExecScript(Repeated("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, "
                                    "LENGTH) VALUES ('CUSTOMER', 1%1, 'ZZ_SCROLL_%1', 'STRING', 10%1, 1);",
                                    40));
    display();
    const QString field = grid()->TextMatrix(1, 0);
    ScrollAwayFromTypedCell(pane(), 1, 10, "Scrolled");
    QCOMPARE(editor_.db->Value("SELECT REMARKS FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = '" +
                               Quoted(field) + "'"),
             QStringLiteral("Scrolled"));
    QCOMPARE(editor_.Questions(), QStringList());
}

void tst_frmFields::builtFormatMeetsTheColumnSize_data()
{
    // Where the builder is opened: the Format cell's button, or the field
    // pane's Format button.
    QTest::addColumn<bool>("fieldPane");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("component");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("stored");
    // The column holds 32 characters: the component that would go beyond
    // them is taken back in the builder, as at the builder's own limit.
    QTest::newRow("date, Year (1998) nine times") << false << "BUILT_DATE" << 1 << 9 << QString("YYYY").repeated(8);
    QTest::newRow("time, Hours seventeen times") << false << "BUILT_TIME" << 0 << 17 << QString("hh").repeated(16);
    QTest::newRow("date within the column") << false << "BUILT_DATE" << 4 << 3 << "DDDDDD";
    // The pane's button builds for the types named DATE and TIME alone.
    QTest::newRow("field pane, date, Year (1998) nine times")
        << true << "DATE" << 1 << 9 << QString("YYYY").repeated(8);
    QTest::newRow("field pane, time, Hours seventeen times") << true << "TIME" << 0 << 17 << QString("hh").repeated(16);
}

// The format builder, opened with the Format cell's button or the field
// pane's, builds no more than the FORMAT column holds; what it built is
// what the box shows and the row stores.
void tst_frmFields::builtFormatMeetsTheColumnSize()
{
    QFETCH(bool, fieldPane);
    QFETCH(QString, type);
    QFETCH(int, component);
    QFETCH(int, clicks);
    QFETCH(QString, stored);
    editor_.db->Exec("UPDATE KX_FIELD SET LOCAL_TYPE_NAME = '" + type +
                     "', FORMAT = '' WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'OPENED'");
    display();
    const int row = rowOf("OPENED");
    frmField *field = nullptr;
    ctlTextLookup *lookup = nullptr;
    QPushButton *opener = nullptr;
    if (fieldPane) {
        editor_.Main().PaneEdit("frmField", {editor_.dsn, "CUSTOMER", "OPENED"});
        field = editor_.Loaded<frmField>("frmField");
        QVERIFY(field);
        opener = field->cmdFormat();
    } else {
        ClickCell(pane(), row, 8);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        lookup = pane()->ctlLUCell(2);
        QVERIFY(!lookup->isHidden());
        opener = lookup->findChild<QPushButton *>("cmd");
    }
    QString built;
    QTimer::singleShot(0, this, [&] {
        auto *builder = qobject_cast<FormatBuilderDialog *>(QApplication::activeModalWidget());
        QVERIFY(builder);
        for (int click = 0; click < clicks; ++click)
            QTest::mouseClick(builder->cmdComp(component), Qt::LeftButton);
        built = builder->lblFormat()->text();
        QTest::mouseClick(builder->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
    });
    QTest::mouseClick(opener, Qt::LeftButton);
    QCOMPARE(built, stored);
    if (fieldPane) {
        // Update holds a date's or a time's format to the type's fixed length.
        QCOMPARE(field->Text("FORMAT"), stored);
        return;
    }
    QCOMPARE(lookup->Text(), stored);
    ClickCell(pane(), OtherRow(row), 0);
    QCOMPARE(pane()->RowChanged(), false);
    QCOMPARE(editor_.db->Value("SELECT FORMAT FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'OPENED'"),
             stored);
    QCOMPARE(editor_.Questions(), QStringList());
}

KX_TEST_MAIN(tst_frmFields)
#include "tst_frmFields.moc"
