/*
 * Checks DropRules with a table of dragged and target pairs, asking two things of each pair: the
 * verdict while dragging and whether the drop is carried out. Each row becomes two DragItems
 * through Item, and verdictAndDrop compares both answers with the row. The answers are
 * independent: a pair can be refused and still count as carried out, or be allowed and do nothing,
 * so the table states both. The test hands the rules nothing but kinds and names.
 */
#include "TestMain.h"

#include "transfer/DropRules.h"

namespace {

// Sets just the kind and the names, the two parts the rows vary. "B/KX/t" becomes the list B, KX,
// t, so a name in a row cannot itself hold a slash.
DragItem Item(const QString &kind, const QString &names)
{
    DragItem item;
    item.NodeType = kind;
    // Splitting an empty string would give a list of one empty name, so that case gets an empty
    // list instead.
    item.Data = names.isEmpty() ? QStringList{} : names.split(QLatin1Char('/'));
    return item;
}

}

class tst_DropRules : public QObject {
    Q_OBJECT
private slots:
    void verdictAndDrop_data();
    void verdictAndDrop();
};

// Each row: the dragged and the target record as kind and names
// ("data source/name/name"), the verdict while dragging ('+' allowed, '-'
// refused, '=' onto itself) and whether the drop is carried out.
void tst_DropRules::verdictAndDrop_data()
{
    // The column names and types have to match the QFETCH calls in verdictAndDrop, and row streams
    // its values in this order.
    QTest::addColumn<QString>("sKind");
    QTest::addColumn<QString>("sNames");
    QTest::addColumn<QString>("tKind");
    QTest::addColumn<QString>("tNames");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<bool>("carried");

    const auto row = [](const char *name, const char *sk, const char *sn, const char *tk, const char *tn,
                        const char *verdict, bool carried) {
        QTest::newRow(name) << sk << sn << tk << tn << verdict << carried;
    };
    // Files: only into another data source, never onto the database kinds.
    row("FI onto DSN of another", "FI", "A", "DSN", "B", "+", true);
    // Both sides name data source A, so the verdict is a refusal, yet CarriedOut is true for the
    // same pair. Neither answer can stand in for the other.
    row("FI onto its own data source", "FI", "A", "DSN", "A", "-", true);
    row("FI onto DB: icon shows, drop does nothing", "FI", "A", "DB", "B", "+", false);
    row("FI onto a table: icon shows, drop does nothing", "FI", "A", "ta", "B/b/t", "+", false);
    row("fi onto DSN of another", "fi", "A/f", "DSN", "B", "+", true);
    row("fi onto FI of another", "fi", "A/f", "FI", "B", "+", true);
    row("fi onto DB is refused (found in DBPRV)", "fi", "A/f", "DB", "B", "-", true);
    row("fi onto a database", "fi", "A/f", "db", "B/b", "-", false);
    row("fi onto SCO of another", "fi", "A/f", "SCO", "B/b/t", "+", true);
    row("fi onto a node of its own data source", "fi", "A/f", "FI", "A", "-", true);
    // Data source names compare without case, so a and A are one source. The system file names do
    // not: further down KEY is refused as a target and key is allowed.
    row("fi onto its own data source spelt otherwise", "fi", "A/f", "DSN", "a", "-", true);
    row("fi onto itself", "fi", "A/f", "fi", "A/f", "=", true);
    // Fields: onto another file, never a system file.
    row("FD onto another file", "FD", "A/f", "fi", "A/g", "+", true);
    row("fd onto Fields of another data source", "fd", "A/f/x", "FD", "B/f", "+", true);
    // The first two names, A and f, agree on both sides, which is enough for a refusal; the
    // differing field names x and y do not count.
    row("fd onto a field of its own file", "fd", "A/f/x", "fd", "A/f/y", "-", true);
    row("fd onto the system file KEY", "fd", "A/f/x", "fi", "B/KEY", "-", true);
    row("fd onto a file named key", "fd", "A/f/x", "fi", "B/key", "+", true);
    row("fd onto the system file USER", "fd", "A/f/x", "FD", "B/USER", "-", true);
    row("fd onto a data source", "fd", "A/f/x", "DSN", "B", "-", false);
    // Databases: into another data source, never onto the KX database's own kinds.
    row("DB onto another data source", "DB", "A", "DSN", "B", "+", true);
    row("DB onto its own data source", "DB", "A", "DSN", "A", "-", true);
    row("DB onto a table of KX", "DB", "A", "ta", "B/KX/t", "-", true);
    // A dragged DB is kept off a table of KX, as the row above shows, but not off the privileges
    // of KX.
    row("DB onto the privileges of KX", "DB", "A", "DBPRV", "B/KX", "+", true);
    row("db onto another data source", "db", "A/b", "DSN", "B", "+", true);
    row("db onto KX of another", "db", "A/b", "db", "B/KX", "-", true);
    row("db onto Users: icon shows, drop does nothing", "db", "A/b", "US", "B", "+", false);
    row("db onto itself", "db", "A/b", "db", "A/b", "=", true);
    // Tables: onto another database, never KX.
    row("TA onto another database", "TA", "A/b", "db", "A/c", "+", true);
    // Both databases are called b, but they belong to the data sources A and B and so count as
    // different.
    row("ta onto a column of another database", "ta", "A/b/t", "co", "B/b/u/c", "+", true);
    row("ta onto its own database", "ta", "A/b/t", "TA", "A/b", "-", true);
    row("ta onto KX", "ta", "A/b/t", "db", "B/KX", "-", true);
    row("ta onto a data source", "ta", "A/b/t", "DSN", "B", "-", false);
    // Columns: onto another table, never KX.
    row("CO onto another table", "CO", "A/b/t", "ta", "A/b/u", "+", true);
    // The first three names, A/b/t, agree. The row above differs in the third alone, t against u,
    // and is allowed.
    row("co onto a column of its own table", "co", "A/b/t/c", "co", "A/b/t/d", "-", true);
    row("co onto KX", "co", "A/b/t/c", "ta", "B/KX/t", "-", true);
    row("co onto a database", "co", "A/b/t/c", "db", "B/b", "-", false);
    // Users: anywhere in another data source.
    row("US onto a column of another", "US", "A", "co", "B/b/t/c", "+", true);
    row("us onto its own data source", "us", "A/u", "US", "A", "-", true);
    // Privileges.
    row("DBPRV onto another database", "DBPRV", "A/b", "db", "A/c", "+", true);
    row("dbprv onto KX", "dbprv", "A/b/u", "DBPRV", "B/KX", "+", true);
    row("dbprv onto its own database", "dbprv", "A/b/u", "dbprv", "A/b/v", "-", true);
    row("dbprv onto a table", "dbprv", "A/b/u", "ta", "B/b/t", "-", false);
    row("TBLPRV onto another table", "TBLPRV", "A/b/t", "ta", "A/b/u", "+", true);
    row("tblprv onto a column of another table", "tblprv", "A/b/t/u", "co", "A/c/t/c", "+", true);
    row("tblprv onto its own table", "tblprv", "A/b/t/u", "TBLPRV", "A/b/t", "-", true);
    // Nothing else travels.
    row("SCO anywhere", "SCO", "A/b/t", "ta", "B/b/t", "-", false);
    // SCO is refused on another target in the row above, yet here the verdict is "onto itself", so
    // that outcome outranks the refusal.
    row("SCO onto itself", "SCO", "A/b/t", "SCO", "A/b/t", "=", false);
    // A kind without a rule gets the allowed verdict, and it is CarriedOut that reports the drop
    // as doing nothing.
    row("DSN has no rule", "DSN", "A", "DSN", "B", "+", false);
}

void tst_DropRules::verdictAndDrop()
{
    QFETCH(QString, sKind);
    QFETCH(QString, sNames);
    QFETCH(QString, tKind);
    QFETCH(QString, tNames);
    QFETCH(QString, verdict);
    QFETCH(bool, carried);
    const DragItem s = Item(sKind, sNames);
    const DragItem t = Item(tKind, tNames);
    // Text other than + or - is read as OntoItself, so a mistyped verdict in a row would be tested
    // as =.
    const DropHandler::Verdict expected = verdict == "+"   ? DropHandler::Verdict::Allowed
                                          : verdict == "-" ? DropHandler::Verdict::Refused
                                                           : DropHandler::Verdict::OntoItself;
    // QCOMPARE returns from the function on failure, so after a wrong verdict the second check
    // does not run for that row.
    QCOMPARE(DropRules::DragOver(s, t), expected);
    QCOMPARE(DropRules::CarriedOut(s, t), carried);
}

KX_TEST_MAIN(tst_DropRules)
#include "tst_DropRules.moc"
