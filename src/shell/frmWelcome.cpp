/*
 * Builds and lays out the welcome pane: a title bar, a corner picture and a short description. The
 * constructor makes the children once, Display adapts the look to a setting and shows the pane,
 * and each resize places the children again. The title bar reports its own resizing through
 * Resized, which widens its two labels, so placing the bar in resizeEvent also refits its
 * captions.
 */
#include "shell/frmWelcome.h"

#include "core/Settings.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "core/ui/RedrawGuard.h"
#include "shell/PaneTitleBar.h"
#include "shell/panes/PaneLook.h"

#include <QApplication>
#include <QLabel>

frmWelcome::frmWelcome(QWidget *parent) : Pane(QStringLiteral("frmWelcome"), parent)
{
    ProcedureScope scope(QStringLiteral("frmWelcome.Form_Load"));
    titleBar_ = new PaneTitleBar(this, QStringLiteral("picTitlebar"), QStringLiteral("lblTitleBar"),
                                 QStringLiteral("Welcome to the Tolvaris RODI Vadeduvuvarir"));
    connect(titleBar_, &PaneTitleBar::Resized, this, &frmWelcome::picTitlebar_Resize);

    corner_ = new QLabel(this);
    corner_->setObjectName(QStringLiteral("imgCorner"));
    corner_->resize(96, 96);

    description_ = new QLabel(this);
    description_->setObjectName(QStringLiteral("lblDescription"));
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description_->setText(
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
        // A missing setting counts as 1, so the corner picture and the usual background stay
        // unless a 0 is stored. With 0 the pane paints itself in the application's button colour.
        if (Settings::GetInt(QStringLiteral("Options"), QStringLiteral("Win98"), 1) == 0) {
            corner_->hide();
            QPalette palette = this->palette();
            palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
            setPalette(palette);
            // A child widget doesn't paint its palette's window colour by itself; without this the
            // new colour would not show.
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
        ProcedureScope scope(QStringLiteral("frmWelcome.Form_Resize"));
        modGUI::EnforceMinimumSize(this);
    }
    titleBar_->setGeometry(0, 0, width(), PaneTitleBar::Height);
    corner_->move(width() - corner_->width(), PaneTitleBar::Height);
    // The text may run under the left half of the corner picture. A pane 600 wide gives a width of
    // 600 - 48 - 48 = 504; a very narrow pane gives 0 instead of a negative width.
    description_->setGeometry(24, PaneTitleBar::Height + 24, std::max(0, width() - 48 - corner_->width() / 2), 120);
}

void frmWelcome::picTitlebar_Resize()
{
    ProcedureScope scope(QStringLiteral("frmWelcome.picTitlebar_Resize"));
    for (int index = 0; index < 2; ++index) {
        QLabel *label = lblTitleBar(index);
        const int width = titleBar_->contentsRect().width() - label->x();
        // When the bar is narrower than the label's left edge, the label keeps its last width.
        if (width > 0)
            label->resize(width, label->height());
    }
}
