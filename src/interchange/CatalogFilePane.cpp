/*
 * Builds the common frame of the catalog panes and holds the name of their data source. A derived
 * pane calls Open first and ShowConnected only after it succeeds, because ShowConnected marks the
 * node of the name that Open stored.
 */
#include "interchange/CatalogFilePane.h"

#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "interchange/DataSourceOpening.h"
#include "shell/panes/PaneLook.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

CatalogFilePane::CatalogFilePane(const QString &formName, const QString &title, const QString &actionCaption,
                                 QWidget *parent)
    : Pane(formName, parent)
{
    titleBar_ = new PaneTitleBar(this, QStringLiteral("picTitlebar"), QStringLiteral("lblTitle"), title);
    cmdAction_ = new QPushButton(actionCaption, this);
    cmdAction_->setObjectName(QStringLiteral("cmdAction"));
    // The call goes through a lambda to the virtual method, so a click reaches the derived pane's
    // action.
    connect(cmdAction_, &QPushButton::clicked, this, [this] { cmdAction_Click(); });
    const QString routine = formName + QStringLiteral(".Form_Load");
    ProcedureScope scope(routine);
    StandardHandler::RunStep(routine, [&] { modGUI::ApplyPaneStyle(this); });
}

QLabel *CatalogFilePane::lblTitle(int index) const { return titleBar_->Label(index); }

bool CatalogFilePane::Open(const QString &routine, const QStringList &values)
{
    const QString opened = DataSourceOpening::OpenDataSource(routine, values.value(0), Router());
    if (opened.isEmpty())
        return false;
    // Replaced only on success: a failed connection leaves the earlier name in place.
    dsn_ = opened;
    return true;
}

void CatalogFilePane::ShowConnected()
{
    show();
    update();
    DataSourceOpening::ShowConnected(dsn_);
}

void CatalogFilePane::resizeEvent(QResizeEvent *event)
{
    Pane::resizeEvent(event);
    modGUI::EnforceMinimumSize(this);
    titleBar_->setGeometry(0, 0, width(), PaneTitleBar::Height);
    // The label reaches from its x to the right edge, never below zero: a pane 500 wide with the
    // label at 8 gives 492.
    lblTitle(0)->resize(std::max(0, width() - lblTitle(0)->x()), lblTitle(0)->height());
    lblTitle(1)->resize(lblTitle(0)->size());
    body_.LayOut(width(), 40);
    cmdAction_->setGeometry(16, PaneTitleBar::Height + 60, 120, 28);
}
