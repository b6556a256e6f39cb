/*
 * Shows a fixed greeting beside the tree and adapts its background to the "Win98" option each time
 * it is displayed. The title labels follow the title bar through its Resized signal, while the
 * pane's own resize places the bar and the body.
 */
#include "shell/panes/frmWelcome.h"

#include "shell/kit/PaneRegistry.h"

#include "core/Settings.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "gui/RedrawGuard.h"
#include "shell/kit/PaneTitleBar.h"
#include "shell/panes/PaneLook.h"

#include <QApplication>
#include <QLabel>

frmWelcome::frmWelcome(QWidget *parent) : Pane(QStringLiteral("frmWelcome"), parent)
{
    ProcedureScope scope(QStringLiteral("frmWelcome.Form_Load"));
    titleBar_ = new PaneTitleBar(this, QStringLiteral("picTitlebar"), QStringLiteral("lblTitleBar"),
                                 QStringLiteral("Welcome to the Tolvaris RODI Vadeduvuvarir"));
    connect(titleBar_, &PaneTitleBar::Resized, this, &frmWelcome::picTitlebar_Resize);

    body_.Description()->setText(
        QStringLiteral("Use the treeview on the left to explore and modify your Tolvaris ODBC datasources..."));
    modGUI::ApplyPaneStyle(this);
}

QLabel *frmWelcome::lblTitleBar(int index) const { return titleBar_->Label(index); }

QWidget *frmWelcome::picTitlebar() const { return titleBar_; }

int frmWelcome::Display(const QStringList &)
{
    const QString routine = QStringLiteral("frmWelcome.Display");
    ProcedureScope scope(routine);
    RedrawGuard redraw(this);
    StandardHandler::RunStep(routine, [&] {
        // Only the value 0 changes anything, and no branch restores the corner picture or the
        // colour. Going back to the other look needs a newly built pane, which is why frmOptions
        // unloads the panes when this option changes. The default of 1 matches the one used there.
        if (Settings::GetInt(QStringLiteral("Options"), QStringLiteral("Win98"), 1) == 0) {
            body_.Corner()->hide();
            QPalette palette = this->palette();
            palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
            setPalette(palette);
            // The palette colour is painted only with this switched on.
            setAutoFillBackground(true);
        }
        show();
    });
    return 0;
}

void frmWelcome::resizeEvent(QResizeEvent *event)
{
    Pane::resizeEvent(event);
    {
        // The inner block ends this scope right after the minimum size is enforced, so the layout
        // below runs outside it.
        ProcedureScope scope(QStringLiteral("frmWelcome.Form_Resize"));
        modGUI::EnforceMinimumSize(this);
    }
    titleBar_->setGeometry(0, 0, width(), PaneTitleBar::Height);
    body_.LayOut(width(), 120);
}

void frmWelcome::picTitlebar_Resize()
{
    ProcedureScope scope(QStringLiteral("frmWelcome.picTitlebar_Resize"));
    for (int index = 0; index < 2; ++index) {
        QLabel *label = lblTitleBar(index);
        // Each label is stretched from its own x to the inner right edge of the bar: 500 wide with
        // x at 10 gives 490. When no room is left, the label keeps its old width.
        const int width = titleBar_->contentsRect().width() - label->x();
        if (width > 0)
            label->resize(width, label->height());
    }
}

QLabel *frmWelcome::lblDescription() const { return body_.Description(); }

QLabel *frmWelcome::imgCorner() const { return body_.Corner(); }

void frmWelcome::Register() { PaneRegistry::Register<frmWelcome>(QStringLiteral("frmWelcome"), {.displayValues = 0, .editValues = -1, .toolbar = {}}); }
