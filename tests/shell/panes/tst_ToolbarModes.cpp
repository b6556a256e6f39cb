#include "StandInTraits.h"
#include "ScriptedResponder.h"
#include "TestMain.h"

#include "core/Settings.h"
#include "shell/kit/Pane.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/window/mdiMain.h"
#include "shell/panes/modGUI.h"

#include <QToolBar>
#include <QToolButton>

namespace {

struct Click {
    QString pane;
    QString key;
    // Copied at the moment of the click, since a later change of mode sets the Tag anew. Empty
    // when the toolbar has no OK button.
    QString okTag;
};

// The panes are made by registered factories and the test holds no pointer to them, so they note
// their clicks here instead of in themselves.
QList<Click> &Clicks()
{
    static QList<Click> clicks;
    return clicks;
}

// A record pane reduced to its toolbar protocol: Display in view mode, the
// other entry points in edit mode with their pending action.
class RecordPane : public Pane {
public:
    RecordPane(const QString &form, QString toolbar, QString word, QWidget *parent)
        : Pane(form, parent), toolbar_(std::move(toolbar)), word_(std::move(word))
    {
    }

    int Display(const QStringList &) override { return Mode(0, QString()); }
    // The word and the verb together form the key of a button: "Table" gives "Table Add".
    int AddNew(const QStringList &) override { return Mode(1, word_ + QStringLiteral(" Add")); }
    int Edit(const QStringList &) override { return Mode(1, word_ + QStringLiteral(" Edit")); }
    int Delete(const QStringList &) override { return Mode(1, word_ + QStringLiteral(" Delete")); }
    // The pane keeps only the name of its toolbar and asks the router for the toolbar at each
    // call.
    QToolBar *PaneToolbar() const override { return Router()->Toolbar(toolbar_); }
    void tbr_ButtonClick(QAction *button) override
    {
        const QAction *ok = PaneToolbar()->findChild<QAction *>(QStringLiteral("OK"));
        Clicks().append({FormName(), button->objectName(), ok ? ok->property("Tag").toString() : QString()});
    }

private:
    int Mode(int mode, const QString &key)
    {
        modGUI::SetToolbarMode(PaneToolbar(), mode, key);
        show();
        return 0;
    }

    QString toolbar_;
    QString word_;
};

void RegisterRecordPane(const QString &form, const QString &toolbar, const QString &word)
{
    // The factory copies its three strings, because it is called after this function has returned.
    PaneRegistry::Register(
        form, [=](QWidget *parent) -> Pane * { return new RecordPane(form, toolbar, word, parent); },
        StandInTraits(form));
}

// Follows the order of the actions, so a comparison checks the order of the buttons as well as
// their state.
QStringList Enabled(const QToolBar *toolbar)
{
    QStringList enabled;
    for (const QAction *button : toolbar->actions()) {
        if (button->isEnabled())
            enabled << button->objectName();
    }
    return enabled;
}

}

class tst_ToolbarModes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void recordPaneModesAndClicks();

private:
    void ClickOn(const QString &toolbar, const QString &key);

    std::unique_ptr<mdiMain> main_;
};

void tst_ToolbarModes::initTestCase()
{
    RegisterRecordPane(QStringLiteral("frmTable"), QStringLiteral("tbrTable"), QStringLiteral("Table"));
    RegisterRecordPane(QStringLiteral("frmUser"), QStringLiteral("tbrUser"), QStringLiteral("User"));
    // Uses the word "User" like the pane above, so that both toolbars have a key "User Edit".
    RegisterRecordPane(QStringLiteral("frmDBPRV"), QStringLiteral("tbrDBPRV"), QStringLiteral("User"));
    // A grid pane of files: its toolbar holds "Up1" and it takes no clicks.
    PaneRegistry::Register(QStringLiteral("frmFiles"),
                           [](QWidget *parent) -> Pane * { return new Pane(QStringLiteral("frmFiles"), parent); },
                           StandInTraits(QStringLiteral("frmFiles")));
    Settings::Save(QStringLiteral("Options"), QStringLiteral("Items"), 0);
    main_ = std::make_unique<mdiMain>();
    main_->show();
    // The start-up gives the buttons their pictures, and so their size.
    main_->MDIForm_Load();
}

// A failed check in here leaves only this function and not the test that called it; Qt Test still
// counts the failure.
void tst_ToolbarModes::ClickOn(const QString &toolbar, const QString &key)
{
    QToolBar *band = main_->Toolbar(toolbar);
    QVERIFY(band && band->isVisible());
    // Let the band lay out its buttons now that it is shown.
    QCoreApplication::processEvents();
    QAction *button = band->findChild<QAction *>(key);
    QVERIFY(button);
    // The click goes to the button the toolbar made for the action, not to the action itself, so a
    // hidden button fails the check and a disabled one would not react.
    auto *widget = qobject_cast<QToolButton *>(band->widgetForAction(button));
    QVERIFY(widget && widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton);
}

void tst_ToolbarModes::recordPaneModesAndClicks()
{
    ScriptedResponder responder;
    const QStringList table = {"DEMO", "SALES", "CUSTOMERS"};
    QToolBar *tbrTable = main_->Toolbar(QStringLiteral("tbrTable"));
    QAction *ok = tbrTable->findChild<QAction *>(QStringLiteral("OK"));

    main_->PaneDisplay(QStringLiteral("frmTable"), table);
    // In view mode the buttons that start an action are enabled and OK and Cancel are not; no
    // action is pending, so the Tag is empty.
    QCOMPARE(Enabled(tbrTable), QStringList({"Up1", "Table Add", "Table Edit", "Table Delete", "ViewData"}));
    QCOMPARE(ok->property("Tag").toString(), QString());

    main_->PaneEdit(QStringLiteral("frmTable"), table);
    // Edit mode turns this round: only "Up1" is enabled in both modes.
    QCOMPARE(Enabled(tbrTable), QStringList({"Up1", "OK", "Cancel"}));
    QCOMPARE(ok->property("Tag").toString(), QStringLiteral("Table Edit"));

    Clicks().clear();
    ClickOn(QStringLiteral("tbrTable"), QStringLiteral("OK"));
    QCOMPARE(Clicks().size(), 1);
    QCOMPARE(Clicks()[0].pane, QStringLiteral("frmTable"));
    QCOMPARE(Clicks()[0].key, QStringLiteral("OK"));
    // The key says only that OK was clicked; the Tag says which action it confirms.
    QCOMPARE(Clicks()[0].okTag, QStringLiteral("Table Edit"));

    // The same keys on two toolbars: the click goes to the active pane only.
    main_->PaneDisplay(QStringLiteral("frmUser"), {"DEMO", "CLERK"});
    main_->PaneDisplay(QStringLiteral("frmDBPRV"), {"DEMO", "SALES", "CLERK"});
    Clicks().clear();
    ClickOn(QStringLiteral("tbrDBPRV"), QStringLiteral("User Edit"));
    QCOMPARE(Clicks().size(), 1);
    QCOMPARE(Clicks()[0].pane, QStringLiteral("frmDBPRV"));
    QCOMPARE(Clicks()[0].key, QStringLiteral("User Edit"));
    QVERIFY(!main_->Toolbar(QStringLiteral("tbrUser"))->isVisible());

    // A pane that takes no clicks: "Up1" does nothing.
    main_->PaneDisplay(QStringLiteral("frmFiles"), {"DEMO"});
    Clicks().clear();
    ClickOn(QStringLiteral("tbrFiles"), QStringLiteral("Up1"));
    // The click is dropped without an error, and it does not reach the record panes shown before.
    QCOMPARE(Clicks().size(), 0);
    QCOMPARE(responder.Errors().size(), 0);
}

KX_TEST_MAIN(tst_ToolbarModes)
#include "tst_ToolbarModes.moc"
