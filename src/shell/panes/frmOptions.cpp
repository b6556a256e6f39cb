/*
 * Edits four settings of the "Options" section, each stored as 0 or 1. Form_Load copies them into
 * the controls and notes the loaded state of the two check boxes in their "Tag" property; every
 * later change of a control enables OK. OK saves all four, then compares the check boxes with
 * their tags to decide whether the tree is fetched again and whether the panes are unloaded. OK
 * and Cancel both end by showing frmWelcome through the router.
 */
#include "shell/panes/frmOptions.h"

#include "shell/kit/PaneRegistry.h"

#include "core/Settings.h"
#include "core/errors/CallStack.h"
#include "shell/kit/PaneTitleBar.h"
#include "shell/panes/PaneLook.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// frmWelcome reads "Win98" from a section of the same name, so the two must stay alike.
const QString Section = QStringLiteral("Options");

// A stored option that is out of range or not a number reads as its default.
int ReadOption(const QString &key, int defaultValue)
{
    // A stored 5 with a default of 1 reads as 1. Callers rely on getting 0 or 1: Form_Load uses
    // one result as an array index.
    const int value = Settings::GetInt(Section, key, defaultValue);
    return value == 0 || value == 1 ? value : defaultValue;
}

QLabel *Heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel *PromptFor(const QString &text, QWidget *buddy, QWidget *parent)
{
    // The buddy gets the focus when the letter marked with & in the text is pressed together with
    // Alt.
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// The value a check box had when the pane loaded.
int LoadedValue(const QCheckBox *box) { return box->property("Tag").toInt(); }
// Gives the same 0 or 1 that is stored and kept in the tag, so the three can be compared directly.
int Value(const QCheckBox *box) { return box->isChecked() ? 1 : 0; }

}

frmOptions::frmOptions(QWidget *parent) : Pane(QStringLiteral("frmOptions"), parent)
{
    titleBar_ = new PaneTitleBar(this, QStringLiteral("picTitlebar"), QStringLiteral("lblTitle"), QStringLiteral("Options"));
    corner_ = new QLabel(this);
    corner_->setObjectName(QStringLiteral("imgCorner"));
    corner_->resize(96, 96);

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("fraOptions"));
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(8);

    win98_ = new QCheckBox(body);
    win98_->setObjectName(QStringLiteral("chkWin98"));
    sysTable_ = new QCheckBox(body);
    sysTable_->setObjectName(QStringLiteral("chkSysTable"));
    warning_ = new QLabel(QStringLiteral("WARNING"), body);
    warning_->setObjectName(QStringLiteral("lblWarning"));
    warning_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    sysTableText_ = new QLabel(
        QStringLiteral("Changing the system tables manually can make them unreadable and is not recommended."), body);
    sysTableText_->setObjectName(QStringLiteral("lblSysTable"));
    sysTableText_->setWordWrap(true);

    // A box of its own lets the two radio buttons share a single cell of the grid.
    auto *orderBox = new QWidget(body);
    auto *orderRow = new QHBoxLayout(orderBox);
    orderRow->setContentsMargins(0, 0, 0, 0);
    auto *orderGroup = new QButtonGroup(this);
    const QString captions[2] = {QStringLiteral("Alphabetically"), QStringLiteral("Offset Order")};
    // The index serves as caption, object name and button id alike, and is also the stored
    // "FieldOrder": 0 is alphabetical, 1 is offset order. Swapping the captions would change the
    // meaning of settings already saved.
    for (int index = 0; index < 2; ++index) {
        fieldOrder_[index] = new QRadioButton(captions[index], orderBox);
        fieldOrder_[index]->setObjectName(QStringLiteral("optFieldOrder(%1)").arg(index));
        orderGroup->addButton(fieldOrder_[index], index);
        orderRow->addWidget(fieldOrder_[index]);
    }
    orderRow->addStretch();

    items_ = new QComboBox(body);
    items_->setObjectName(QStringLiteral("cboItems"));
    // The position in the list is what gets saved, 0 for Display and 1 for Edit, so the order is
    // fixed.
    items_->addItems({QStringLiteral("Display"), QStringLiteral("Edit")});

    // Advances after the second cell of each line: the catalog lines take rows 0 to 3, the gap row
    // 4 and the display lines rows 5 to 7.
    int row = 0;
    grid->addWidget(Heading(QStringLiteral("Catalog Options..."), body), row++, 0, 1, 2);
    grid->addWidget(PromptFor(QStringLiteral("View &System Tables:"), sysTable_, body), row, 0);
    grid->addWidget(sysTable_, row++, 1);
    grid->addWidget(warning_, row, 0, Qt::AlignTop);
    grid->addWidget(sysTableText_, row++, 1);
    grid->addWidget(PromptFor(QStringLiteral("Field &Order"), fieldOrder_[0], body), row, 0);
    grid->addWidget(orderBox, row++, 1);
    grid->setRowMinimumHeight(row++, 8);
    grid->addWidget(Heading(QStringLiteral("Display Options..."), body), row++, 0, 1, 2);
    grid->addWidget(PromptFor(QStringLiteral("&Web Style:"), win98_, body), row, 0);
    grid->addWidget(win98_, row++, 1);
    grid->addWidget(PromptFor(QStringLiteral("&Default View:"), items_, body), row, 0);
    grid->addWidget(items_, row++, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    // The height is taken before Form_Load may hide the warning, so it includes the room needed
    // when the warning appears.
    body->setGeometry(24, PaneTitleBar::Height + 24, 380, body->sizeHint().height());

    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    // Outside a dialog a button answers Enter only when told to; Enter
    // anywhere else on the pane is OK's (keyPressEvent).
    for (QPushButton *button : {ok_, cancel_})
        button->setAutoDefault(true);
    // Escape works as Cancel whichever control has the focus.
    cancel_->setShortcut(QKeySequence(Qt::Key_Escape));

    // These handlers use ok_ and the warning labels, so those must exist by now. Form_Load runs
    // after the connections and can itself set them off: a stored "Win98" of 1 checks an unchecked
    // box and enables OK. Display disables it again.
    connect(win98_, &QCheckBox::toggled, this, &frmOptions::EnableOK);
    connect(sysTable_, &QCheckBox::toggled, this, &frmOptions::chkSysTable_Click);
    for (QRadioButton *option : fieldOrder_)
        connect(option, &QRadioButton::toggled, this, &frmOptions::EnableOK);
    connect(items_, &QComboBox::currentIndexChanged, this, &frmOptions::EnableOK);
    connect(ok_, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cancel_, &QPushButton::clicked, this, &frmOptions::cmdCancel_Click);

    Form_Load();
}

void frmOptions::Form_Load()
{
    ProcedureScope scope(QStringLiteral("frmOptions.Form_Load"));
    modGUI::ApplyPaneStyle(this);
    const int win98 = ReadOption(QStringLiteral("Win98"), 1);
    win98_->setChecked(win98 == 1);
    // cmdOK_Click compares against this tag, not against the settings, which it has overwritten by
    // then.
    win98_->setProperty("Tag", win98);
    const int sysTables = ReadOption(QStringLiteral("SysTables"), 0);
    sysTable_->setChecked(sysTables == 1);
    sysTable_->setProperty("Tag", sysTables);
    // Set directly, because a stored 0 leaves the box as it was created, no toggled signal comes
    // and chkSysTable_Click does not run.
    warning_->setVisible(sysTable_->isChecked());
    sysTableText_->setVisible(sysTable_->isChecked());
    fieldOrder_[ReadOption(QStringLiteral("FieldOrder"), 0)]->setChecked(true);
    items_->setCurrentIndex(ReadOption(QStringLiteral("Items"), 1));
}

int frmOptions::Display(const QStringList &)
{
    ProcedureScope scope(QStringLiteral("frmOptions.Display"));
    // Undoes the enabling that loading may have caused, so that OK waits for a change made after
    // this point.
    ok_->setEnabled(false);
    show();
    return 0;
}

// Nothing compares with the loaded state here: a box ticked and unticked again leaves OK enabled.
void frmOptions::EnableOK() { ok_->setEnabled(true); }

void frmOptions::chkSysTable_Click()
{
    EnableOK();
    warning_->setVisible(sysTable_->isChecked());
    sysTableText_->setVisible(sysTable_->isChecked());
}

void frmOptions::cmdOK_Click()
{
    Settings::Save(Section, QStringLiteral("Win98"), QString::number(Value(win98_)));
    Settings::Save(Section, QStringLiteral("SysTables"), QString::number(Value(sysTable_)));
    // One button of the group is checked after loading, so "not the first" means the second.
    Settings::Save(Section, QStringLiteral("FieldOrder"), QString::number(fieldOrder_[0]->isChecked() ? 0 : 1));
    Settings::Save(Section, QStringLiteral("Items"), QString::number(items_->currentIndex()));

    // Both comparisons are taken before the rebuild, which unloads this pane.
    const bool sysTablesChanged = Value(sysTable_) != LoadedValue(sysTable_);
    const bool lookChanged = Value(win98_) != LoadedValue(win98_);
    // Held in a local because unloading the panes takes this one too; from here on the method must
    // touch no member.
    PaneRouter *router = Router();
    // Without a router the settings are already saved and only the refresh is left out.
    if (!router)
        return;
    // A changed field order or default view leads to neither of these two steps.
    if (sysTablesChanged)
        router->FetchTreeviewRoot();
    if (lookChanged)
        router->UnloadAllForms();
    router->PaneDisplay(QStringLiteral("frmWelcome"));
}

void frmOptions::cmdCancel_Click()
{
    PaneRouter *router = Router();
    if (!router)
        return;
    // Unloading first keeps an already loaded welcome pane from being shown again as it was.
    // Nothing has been saved on this path.
    router->UnloadForm(QStringLiteral("frmWelcome"));
    router->PaneDisplay(QStringLiteral("frmWelcome"));
}

// Enter that no control of the pane took is the default button's.
void frmOptions::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries the keypad modifier, which is masked out so that it counts
    // as plain Enter. Ctrl+Enter keeps its modifier and goes to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // With OK disabled the key is still accepted, so it does nothing and does not travel on to
        // the parent.
        if (ok_->isEnabled())
            ok_->click();
        event->accept();
        return;
    }
    Pane::keyPressEvent(event);
}

void frmOptions::resizeEvent(QResizeEvent *event)
{
    Pane::resizeEvent(event);
    modGUI::EnforceMinimumSize(this);
    titleBar_->setGeometry(0, 0, width(), PaneTitleBar::Height);
    corner_->move(width() - corner_->width(), PaneTitleBar::Height);
    const int buttonWidth = 88, buttonHeight = 28, margin = 16;
    // Both buttons are placed from the bottom right corner, Cancel first because OK takes its
    // position from it. In a pane of 600 by 400, Cancel lands at 496, 356 and OK at 400, 356.
    cancel_->setGeometry(width() - margin - buttonWidth, height() - margin - buttonHeight, buttonWidth, buttonHeight);
    ok_->setGeometry(cancel_->x() - 8 - buttonWidth, cancel_->y(), buttonWidth, buttonHeight);
}

void frmOptions::Register() { PaneRegistry::Register<frmOptions>(QStringLiteral("frmOptions"), {.displayValues = 0, .editValues = -1, .toolbar = {}}); }
