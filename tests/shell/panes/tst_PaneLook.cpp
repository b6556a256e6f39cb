/*
 * Tests the modGUI functions that give a pane its look: a style chosen by the stored option
 * "Win98", hidden controls shown in debug mode, a minimum size, the width of the title and the
 * pictures of toolbar buttons. They work on plain widgets made in each test and find their
 * controls by object name. Every test gets empty settings and a new main window from init, and
 * cleanup takes back the debug mode and the window.
 */
#include "ShellTestSupport.h"
#include "TestMain.h"

#include "core/dao/RuntimeError.h"
#include "shell/window/mdiMain.h"
#include "shell/panes/PaneLook.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QToolBar>

using namespace ShellTestSupport;

class tst_PaneLook : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void look_data();
    void look();
    void debugModeShowsEveryControl();
    void minimumSize_data();
    void minimumSize();
    void stretchTitle();
    void setupToolbar();

private:
    std::unique_ptr<mdiMain> main_;
};

void tst_PaneLook::init()
{
    // Emptied before the window is built, so that it does not start with an option stored by an
    // earlier row.
    ClearSettings();
    main_ = std::make_unique<mdiMain>();
}

void tst_PaneLook::cleanup()
{
    // The mode is not held by the window; left on, it would reach into the tests that follow.
    modGUI::SetDebugMode(false);
    main_.reset();
}

void tst_PaneLook::look_data()
{
    QTest::addColumn<QString>("win98");
    QTest::addColumn<bool>("web");
    // Only "0" turns the white look off. A missing value, another number and a text that is no
    // number all leave it on.
    QTest::newRow("missing") << "" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("5") << "5" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("not a number") << "yes" << true;
}

void tst_PaneLook::look()
{
    QFETCH(QString, win98);
    QFETCH(bool, web);
    // For the row "missing" nothing is stored, so the option is absent rather than empty.
    if (!win98.isEmpty())
        Store("Options", "Win98", win98);
    QWidget pane;
    auto *corner = new QLabel(&pane);
    corner->setObjectName("imgCorner");
    auto *description = new QLabel(&pane);
    description->setObjectName("lblDescription");
    auto *hidden = new QLabel(&pane);
    hidden->setObjectName("txtHidden");
    hidden->hide();
    modGUI::ApplyPaneStyle(&pane);
    // The pane is never shown, so isVisible would be false for every child; isHidden tells which
    // of them are hidden themselves.
    QCOMPARE(corner->isHidden(), !web);
    QCOMPARE(description->isHidden(), !web);
    QCOMPARE(corner->pixmap().isNull(), !web);
    QVERIFY(hidden->isHidden());
    const QColor face = QApplication::palette().color(QPalette::Button);
    QCOMPARE(pane.palette().color(QPalette::Window), web ? QColor(Qt::white) : face);
    // The window was built before the option was stored, so the host has to take on the colour
    // afterwards.
    QCOMPARE(main_->centralWidget()->findChild<QWidget *>("PaneHost")->palette().color(QPalette::Window),
             web ? QColor(Qt::white) : face);

    // A pane without the named controls takes the look and nothing else.
    QWidget bare;
    modGUI::ApplyPaneStyle(&bare);
    QCOMPARE(bare.palette().color(QPalette::Window), web ? QColor(Qt::white) : face);
}

void tst_PaneLook::debugModeShowsEveryControl()
{
    modGUI::SetDebugMode(true);
    QWidget pane;
    auto *hidden = new QLabel(&pane);
    hidden->setObjectName("txtMirror");
    hidden->hide();
    modGUI::ApplyPaneStyle(&pane);
    QVERIFY(!hidden->isHidden());
}

// At 15 twips to the pixel the minimum is 445 by 377. Width and height are raised separately: 300
// by 500 becomes 445 by 500.
void tst_PaneLook::minimumSize_data()
{
    QTest::addColumn<QSize>("given");
    QTest::addColumn<QSize>("kept");
    // 6675 by 5655 twips.
    QTest::newRow("narrow, tall") << QSize(300, 500) << QSize(445, 500);
    QTest::newRow("wide, low") << QSize(600, 200) << QSize(600, 377);
    QTest::newRow("both small") << QSize(10, 10) << QSize(445, 377);
    QTest::newRow("large enough") << QSize(445, 377) << QSize(445, 377);
}

void tst_PaneLook::minimumSize()
{
    QFETCH(QSize, given);
    QFETCH(QSize, kept);
    QWidget pane;
    pane.resize(given);
    modGUI::EnforceMinimumSize(&pane);
    QCOMPARE(pane.size(), kept);
}

void tst_PaneLook::stretchTitle()
{
    QWidget pane;
    pane.resize(500, 400);
    auto *title = new QLabel(&pane);
    title->setObjectName("lblTitle(0)");
    title->setGeometry(40, 5, 100, 20);
    modGUI::StretchTitle(&pane);
    // The title keeps its left edge and reaches to the right edge of the pane: 500 - 40 = 460.
    QCOMPARE(title->width(), 460);
}

void tst_PaneLook::setupToolbar()
{
    QToolBar toolbar;
    QAction *keyed = toolbar.addAction(QString());
    // The object name of an action is the key of its picture.
    keyed->setObjectName("Table Edit");
    QAction *unkeyed = toolbar.addAction(QString());
    const QIcon own = main_->imlIcons().Icon("No Drop");
    unkeyed->setIcon(own);
    modGUI::SetupToolbar(&toolbar);
    QCOMPARE(keyed->icon().pixmap(16).toImage(), main_->iml16x16().Picture("Table Edit").toImage());
    // The same cache key means that the icon of an action without a name was left alone, not
    // replaced by one that looks alike.
    QCOMPARE(unkeyed->icon().cacheKey(), own.cacheKey());

    QAction *unknown = toolbar.addAction(QString());
    unknown->setObjectName("No Such Picture");
    // A name without a picture is an error and not passed over.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, modGUI::SetupToolbar(&toolbar));
}

KX_TEST_MAIN(tst_PaneLook)
#include "tst_PaneLook.moc"
