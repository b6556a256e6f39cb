/*
 * Checks that the image lists answer to each key listed here with a picture of the right size that
 * has something drawn on it, that each button on the main window's bands has an icon, and that an
 * unknown key raises an error. The key lists are written out by hand, so a key newly used by the
 * program is covered only once it is added here.
 */
#include "TestMain.h"

#include "core/dao/RuntimeError.h"
#include "shell/kit/ShellImages.h"
#include "shell/window/mdiMain.h"

#include <QImage>
#include <QToolBar>

// The image keys as the design names them: tree node pictures, toolbar
// buttons, drag and object icons, pane backgrounds.
class tst_ShellImages : public QObject {
    Q_OBJECT
private slots:
    void everyKeyHasItsPicture_data();
    void everyKeyHasItsPicture();
    void everyToolbarButtonGetsItsPicture();
    void unknownKeyIsNotFound();
};

void tst_ShellImages::everyKeyHasItsPicture_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("key");
    const QStringList small{
        // Data sources and the tree's nodes.
        "DSN Ghost", "Datasource", "Files", "File", "Fields", "Field", "DBs", "DB", "Tables", "Table", "Columns",
        "Column", "Special Columns", "Users", "User", "Padlock",
        // Toolbar buttons.
        "DSN Refresh", "DSN Admin", "Import", "Export", "Up1", "Column Add", "Column Edit", "Column Delete", "OK",
        "Cancel", "Undo", "DB Add", "DB Edit", "DB Delete", "User Add", "User Edit", "User Delete", "Field Add",
        "Field Edit", "Field Delete", "File Add", "File Edit", "File Delete", "Special Column Edit", "Table Add",
        "Table Edit", "Table Delete", "ViewData", "Refresh"};
    for (const QString &key : small)
        QTest::addRow("iml16x16 %s", qPrintable(key)) << "iml16x16" << key;
    // Some keys, such as "Datasource" and "Table", are in both lists. The list's name is therefore
    // a column of its own and part of the row's name.
    const QStringList icons{"Drag Column", "Drag Database", "Drag Field", "Drag File", "Drag Table", "Drag User",
                            "No Drop", "Datasources", "Datasource", "Files", "File", "Fields", "Field", "DBs",
                            "Tables", "Table", "Columns", "Column", "Users", "User"};
    for (const QString &key : icons)
        QTest::addRow("imlIcons %s", qPrintable(key)) << "imlIcons" << key;
    for (const QString key : {"Blue Corner", "Purple Corner"})
        QTest::addRow("imlBackground %s", qPrintable(key)) << "imlBackground" << key;
}

void tst_ShellImages::everyKeyHasItsPicture()
{
    QFETCH(QString, list);
    QFETCH(QString, key);
    // Static, so that the lists are built once and not again for each row.
    static const ImageList small = ShellImages::Small(), icons = ShellImages::Icons(),
                           background = ShellImages::Background();
    // A list name that is neither of the first two falls through to the backgrounds.
    const ImageList &images = list == "iml16x16" ? small : list == "imlIcons" ? icons : background;
    QVERIFY(images.Contains(key));
    const QImage picture = images.Picture(key).toImage();
    QCOMPARE(picture.size(), QSize(images.ImageSize(), images.ImageSize()));
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            drawn += qAlpha(picture.pixel(x, y)) > 0;
    // More pixels must be at least partly opaque than one row holds: a picture 16 pixels wide
    // needs 17 or more. A blank picture, or one with a single stray line, fails.
    QVERIFY2(drawn > picture.width(), qPrintable(key + " is all but empty"));
}

void tst_ShellImages::everyToolbarButtonGetsItsPicture()
{
    mdiMain main;
    main.MDIForm_Load();
    // Bands() gives the hidden bands too, so no pane has to be shown for its buttons to be
    // checked.
    for (QToolBar *toolbar : main.Bands())
        for (QAction *button : toolbar->actions())
            QVERIFY2(!button->icon().isNull(), qPrintable(toolbar->objectName() + " " + button->objectName()));
}

void tst_ShellImages::unknownKeyIsNotFound()
{
    const ImageList small = ShellImages::Small();
    // Keys are found whatever their case.
    QVERIFY(small.Contains("dsn ghost"));
    try {
        small.Icon("Nothing");
        // Reached only if Icon returns instead of throwing.
        QFAIL("no error");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), 35601L);
    }
}

KX_TEST_MAIN(tst_ShellImages)
#include "tst_ShellImages.moc"
