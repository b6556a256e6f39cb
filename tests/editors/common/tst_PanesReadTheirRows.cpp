#include "EditorTestSupport.h"
#include "TestMain.h"
#include "UnreadableRows.h"

#include "editors/common/RecordPane.h"

using namespace EditorTestSupport;
using ShellTestSupport::Store;

// A click on a node costs what its pane shows, whatever the size of the
// catalog: the pane reads its own row, and learns what its catalog table's
// columns are without reading the table's other rows. Here those rows fail
// as they are read, so that a pane which read them would show its error
// instead of its row.
class tst_PanesReadTheirRows : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void aClickedNodeShowsItsRowAlone_data();
    void aClickedNodeShowsItsRowAlone();

private:
    EditorSession editor_;
};

void tst_PanesReadTheirRows::cleanup() { editor_.Finish(); }

void tst_PanesReadTheirRows::aClickedNodeShowsItsRowAlone_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("unread");
    QTest::addColumn<QString>("form");
    // The node's path below the data source: a column's database, table and
    // name; a field's file and name; a table's database and name.
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("box");

    QTest::newRow("column node") << "KX_COLUMN"
                                 << "TABLE_NAME <> 'CUSTOMERS'"
                                 << "frmColumn" << QStringList{"SALES", "CUSTOMERS", "CUST_NAME"} << "COLUMN_NAME";
    QTest::newRow("field node") << "KX_FIELD"
                                << "FILE_NAME <> 'CUSTOMER'"
                                << "frmField" << QStringList{"CUSTOMER", "CUST_NAME"} << "FIELD_NAME";
    QTest::newRow("table node") << "KX_TABLE"
                                << "DATABASE_NAME <> 'SALES'"
                                << "frmTable" << QStringList{"SALES", "CUSTOMERS"} << "TABLE_NAME";
}

void tst_PanesReadTheirRows::aClickedNodeShowsItsRowAlone()
{
    QFETCH(QString, table);
    QFETCH(QString, unread);
    QFETCH(QString, form);
    QFETCH(QStringList, path);
    QFETCH(QString, box);
    QVERIFY(editor_.Start("ROWS", [&] {
        Store("Options", "Items", "0");
        UnreadableRows::Make(*editor_.db, table, unread);
    }));
    const QString &dsn = editor_.dsn;
    QString key;
    if (form == QLatin1String("frmColumn"))
        key = CatalogKeys::Column(dsn, path[0], path[1], path[2]);
    else if (form == QLatin1String("frmField"))
        key = CatalogKeys::Field(dsn, path[0], path[1]);
    else
        key = CatalogKeys::Table(dsn, path[0], path[1]);

    ExplorerTree *tree = editor_.Tree();
    QTreeWidgetItem *node = TreeTestSupport::Open(tree, key);
    QVERIFY(node);
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());

    QCOMPARE(editor_.Responder().Errors().size(), 0);
    auto *pane = editor_.Loaded<RecordPane>(form);
    QVERIFY(pane);
    QCOMPARE(static_cast<Pane *>(pane), editor_.Main().ActivePane());
    QCOMPARE(editor_.Main().StatusText(), QStringLiteral("Ready"));
    QCOMPARE(pane->Text(box), path.last());
}

KX_TEST_MAIN(tst_PanesReadTheirRows)
#include "tst_PanesReadTheirRows.moc"
