#include "TestMain.h"

#include "shell/explorer/NodeKinds.h"
#include "shell/commands/ObjectCommands.h"
#include "shell/kit/PaneRegistry.h"

// Every pane and dialog the program registers, checked against the table of
// how each is reached: the values its Display, AddNew and Edit take and its
// toolbar band. What the tree and the object menus pass is derived from the
// registration, so that it follows the same table.
class tst_AllPanes : public QObject {
    Q_OBJECT
private slots:
    void registeredTraits_data();
    void registeredTraits();
    void everyRegisteredFormIsInTheTable();
    void nodesCarryTheNamesTheirPaneTakes();
    void objectCommandsPassWhatTheirFormTakes();
};

namespace {

struct Row {
    int display;
    int addNew;
    int edit;
    QString toolbar;
};

const QHash<QString, Row> &Table()
{
    static const QHash<QString, Row> rows{
        {"frmWelcome", {0, -1, -1, {}}},
        {"frmAbout", {0, -1, -1, "tbrAbout"}},
        {"frmOptions", {0, -1, -1, {}}},
        {"frmDSN", {1, -1, -1, {}}},
        {"frmFiles", {1, -1, -1, "tbrFiles"}},
        {"frmDatabases", {1, -1, -1, "tbrDatabases"}},
        {"frmUsers", {1, -1, -1, "tbrUsers"}},
        {"frmCSVExport", {1, -1, -1, {}}},
        {"frmCSVImport", {1, -1, -1, {}}},
        {"frmFile", {2, 1, 2, "tbrFile"}},
        {"frmFields", {2, -1, -1, "tbrFields"}},
        {"frmDatabase", {2, 1, 2, "tbrDatabase"}},
        {"frmTables", {2, -1, -1, "tbrTables"}},
        {"frmUser", {2, 1, 2, "tbrUser"}},
        {"frmDBPRVs", {2, -1, -1, "tbrDBPRVs"}},
        {"frmField", {3, 2, 3, "tbrField"}},
        {"frmTable", {3, 2, 3, "tbrTable"}},
        {"frmColumns", {3, -1, -1, "tbrColumns"}},
        {"frmSpecialCols", {3, -1, -1, "tbrSpecialCols"}},
        {"frmDBPRV", {3, 2, 3, "tbrDBPRV"}},
        {"frmTableData", {3, -1, -1, "tbrViewData"}},
        {"frmTBLPRVs", {3, -1, -1, "tbrTBLPRVs"}},
        {"frmColumn", {4, 3, 4, "tbrColumn"}},
        {"frmTBLPRV", {4, 3, 4, "tbrTBLPRV"}},
        // The modal dialogs take the names of the item they were opened on.
        {"frmFieldReorder", {2, -1, -1, {}}},
        {"frmColumnReorder", {3, -1, -1, {}}},
        {"frmWizardFileToTable", {3, -1, -1, {}}},
        {"frmDBCopy", {2, -1, -1, {}}},
        {"frmTableCopy", {3, -1, -1, {}}},
        {"frmFileCopy", {2, -1, -1, {}}},
    };
    return rows;
}

}

void tst_AllPanes::registeredTraits_data()
{
    QTest::addColumn<QString>("form");
    QStringList forms = Table().keys();
    forms.sort();
    for (const QString &form : forms)
        QTest::newRow(qPrintable(form)) << form;
}

void tst_AllPanes::registeredTraits()
{
    QFETCH(QString, form);
    if (!PaneRegistry::IsRegistered(form))
        QSKIP("not built yet");
    const Row row = Table().value(form);
    const PaneTraits traits = PaneRegistry::Traits(form);
    QCOMPARE(traits.displayValues, row.display);
    QCOMPARE(traits.AddNewValues(), row.addNew);
    QCOMPARE(traits.editValues, row.edit);
    QCOMPARE(traits.toolbar, row.toolbar);
}

void tst_AllPanes::everyRegisteredFormIsInTheTable()
{
    for (const QString &form : PaneRegistry::Names())
        QVERIFY2(Table().contains(form), qPrintable(form));
}

// The tree shows a node's pane with the node's leading names: a node holds
// at least as many as its pane takes.
void tst_AllPanes::nodesCarryTheNamesTheirPaneTakes()
{
    for (const NodeKinds::Kind &kind : NodeKinds::All()) {
        QVERIFY2(Table().contains(kind.pane), qPrintable(kind.type));
        QVERIFY2(kind.dataLevels.size() >= Table().value(kind.pane).display, qPrintable(kind.type));
    }
}

void tst_AllPanes::objectCommandsPassWhatTheirFormTakes()
{
    for (const ObjectCommands::RoutingCommand &command : ObjectCommands::RoutingCommands()) {
        if (!PaneRegistry::IsRegistered(command.form)) {
            QCOMPARE(ObjectCommands::Values(command), -1);
            continue;
        }
        const Row row = Table().value(command.form);
        const int expected = command.operation == ObjectCommands::Routing::AddNew  ? row.addNew
                             : command.operation == ObjectCommands::Routing::Display ? row.display
                                                                                     : row.edit;
        QVERIFY2(ObjectCommands::Values(command) == expected, qPrintable(command.item));
    }
}

KX_TEST_MAIN(tst_AllPanes)
#include "tst_AllPanes.moc"
