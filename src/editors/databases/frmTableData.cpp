/*
 * Runs a sample query on one table and shows the rows in a grid that cannot be edited, with a bar
 * for moving through them. Display obtains the query from frmTableCriteria, keeps it in query_
 * with the data source in dsn_, and calls Refresh, which loads the model; the toolbar button later
 * runs the same query again through Refresh. Both members must therefore be set before Refresh is
 * called. The grid and an explaining label share one place in the pane: Explain swaps to the
 * label, and a caller of Refresh swaps back to the grid when it returns true.
 */
#include "editors/databases/frmTableData.h"

#include "core/Connections.h"
#include "core/FormatSQL.h"
#include "core/catalog/TableSql.h"
#include "core/dao/Database.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/CallStack.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/StandardHandler.h"
#include "gui/CMouseSleeper.h"
#include "gui/RedrawGuard.h"
#include "editors/databases/frmTableCriteria.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/kit/PaneTitleBar.h"
#include "shell/panes/PaneLook.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace {

// Errors of the query that the pane explains instead of reporting.
// The description's room: at least a few lines, at most a third of the pane.
constexpr int MinDescriptionHeight = 90;

// Refresh asks this after dealing with an empty result itself. A number that is not listed is
// thrown on to the RunStep of the caller, so adding one here moves that error from the error
// dialog into the pane.
bool Explained(long number)
{
    return number == 3078 || number == 3146 || number == 3251 || number == 3464;
}

// Finds the button by its object name. The result is null while the pane has no router or toolbar,
// or the toolbar has no such button, so callers test it before use.
QAction *RefreshButton(const frmTableData &pane)
{
    if (QToolBar *toolbar = pane.PaneToolbar())
        for (QAction *button : toolbar->actions())
            if (button->objectName() == QLatin1String("Refresh"))
                return button;
    return nullptr;
}

}

frmTableData::frmTableData(QWidget *parent) : Pane(QStringLiteral("frmTableData"), parent)
{
    titleBar_ = new PaneTitleBar(this, QStringLiteral("picTitlebar"), QStringLiteral("lblTitle"),
                                 QStringLiteral("Table Data"));
    // The query can run to many lines: the description takes the room its
    // text needs up to a share of the pane and scrolls beyond it, and its text
    // can be selected and copied.
    scrDescription_ = new QScrollArea(this);
    scrDescription_->setObjectName(QStringLiteral("scrDescription"));
    scrDescription_->setWidgetResizable(true);
    scrDescription_->setFrameShape(QFrame::NoFrame);
    scrDescription_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget below makes the scroll area its owner.
    lblDescription_ = new QLabel;
    lblDescription_->setObjectName(QStringLiteral("lblDescription"));
    lblDescription_->setWordWrap(true);
    lblDescription_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Left to itself, a label guesses whether its text is markup, and a query with < and > in it
    // could be taken for that.
    lblDescription_->setTextFormat(Qt::PlainText);
    lblDescription_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    scrDescription_->setWidget(lblDescription_);
    model_ = new QStandardItemModel(this);
    dbgEdit_ = new QTableView(this);
    dbgEdit_->setObjectName(QStringLiteral("dbgEdit"));
    dbgEdit_->setModel(model_);
    dbgEdit_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgEdit_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lblExplain_ = new QLabel(this);
    lblExplain_->setObjectName(QStringLiteral("lblExplain"));
    lblExplain_->setWordWrap(true);
    lblExplain_->setTextFormat(Qt::PlainText);
    lblExplain_->setAlignment(Qt::AlignCenter);

    dataBar_ = new QWidget(this);
    auto *bar = new QHBoxLayout(dataBar_);
    bar->setContentsMargins(0, 0, 0, 0);
    // Each button keeps a function instead of a row number, so its target is worked out at the
    // moment of the click. The functions need not check their result: Previous on the first row
    // asks for row -1, and MoveTo brings it back to 0.
    const auto arrow = [this, bar](const QString &name, const QString &text, auto target) {
        auto *button = new QToolButton(dataBar_);
        button->setObjectName(name);
        button->setText(text);
        connect(button, &QToolButton::clicked, this, [this, target] { MoveTo(target(*this)); });
        bar->addWidget(button);
    };
    // Gives -1 when no row is current, so Next then leads to row 0.
    const auto current = [](const frmTableData &pane) { return pane.dbgEdit_->currentIndex().row(); };
    arrow(QStringLiteral("cmdFirst"), QStringLiteral("|<"), [](const frmTableData &) { return 0; });
    arrow(QStringLiteral("cmdPrevious"), QStringLiteral("<"), [current](const frmTableData &p) { return current(p) - 1; });
    datPrimary_ = new QLabel(dataBar_);
    datPrimary_->setObjectName(QStringLiteral("datPrimary"));
    datPrimary_->setAlignment(Qt::AlignCenter);
    bar->addWidget(datPrimary_, 1);
    arrow(QStringLiteral("cmdNext"), QStringLiteral(">"), [current](const frmTableData &p) { return current(p) + 1; });
    arrow(QStringLiteral("cmdLast"), QStringLiteral(">|"),
          [](const frmTableData &p) { return p.model_->rowCount() - 1; });
    // This must come after setModel, which gives the view a new selection model. Refresh clears
    // and refills the same model for that reason too: setting another one would leave this
    // connection on the old selection.
    connect(dbgEdit_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmTableData::datPrimary_Reposition);
    modGUI::ApplyPaneStyle(this);
}

void frmTableData::Register()
{
    PaneRegistry::Register<frmTableData>(QStringLiteral("frmTableData"),
                                         {.displayValues = 3, .editValues = -1, .toolbar = QStringLiteral("tbrViewData")});
}

QLabel *frmTableData::lblTitle(int index) const { return titleBar_->Label(index); }

QToolBar *frmTableData::PaneToolbar() const
{
    // The toolbar belongs to the router and is asked for anew each time instead of being kept.
    return Router() ? Router()->Toolbar(QStringLiteral("tbrViewData")) : nullptr;
}

int frmTableData::Display(const QStringList &values)
{
    const QString routine = QStringLiteral("frmTableData.Display");
    ProcedureScope scope(routine);
    dbgEdit_->hide();
    dataBar_->hide();
    lblDescription_->clear();
    lblExplain_->clear();
    lblExplain_->show();
    // The button stays disabled until the query has succeeded, so every early way out of this
    // method leaves it off.
    QAction *refresh = RefreshButton(*this);
    if (refresh)
        refresh->setEnabled(false);
    if (values.size() < 3)
        return 0;
    const QString &database = values.at(1);
    const QString &table = values.at(2);
    CConnection *connection = Connections().Item(values.at(0));
    if (!connection)
        return 0;
    // Refresh looks the connection up again under this name.
    dsn_ = connection->db().Name();

    // A return inside the step leaves only the step, so LayOut and show below still run when the
    // pane has just an explanation to show.
    StandardHandler::RunStep(routine, query_, [&] {
        const QString defaultDatabase = TableSql::DefaultDatabase(values.at(0));
        // A data source without a default database passes this check for any database. With a
        // default of SALES, a table in HR is turned away before the criteria dialog opens.
        if (!defaultDatabase.isEmpty() && defaultDatabase != database) {
            Explain(QStringLiteral("You cannot view data from any Table in this Database because") +
                    QStringLiteral("\r\n") + QStringLiteral("the datasource specifies the default Database as '") +
                    defaultDatabase + QLatin1Char('\''));
            return;
        }
        query_ = frmTableCriteria::GetCriteria(dsn_, database, table, this);
        // An empty query means the dialog was cancelled, and the user is taken back to the
        // properties of the same table.
        if (query_.isEmpty()) {
            if (Router())
                Router()->PaneDisplay(QStringLiteral("frmTable"), {values.at(0), database, table});
            return;
        }
        RedrawGuard redraw(this);
        CMouseSleeper hourglass;
        // This short text stands while the query runs and remains if it fails. After a success it
        // is replaced by the formatted query.
        lblDescription_->setText(QStringLiteral("This is the results of a sample snapshot query (") + query_ +
                                 QStringLiteral(") run against the Datasource '") + values.at(0) + QLatin1Char('\''));
        show();
        if (!Refresh())
            return;
        if (refresh)
            refresh->setEnabled(true);
        lblTitle(0)->setText(TableSql::QualifiedTableName(database, table) + QStringLiteral(" - Table Data"));
        lblTitle(1)->setText(lblTitle(0)->text());
        lblDescription_->setText(QStringLiteral("This is the results of a sample snapshot query:") +
                                 QStringLiteral("\r\n\r\n") +
                                 modDatabase::FormatSQL(query_).replace(QLatin1Char('\t'), QStringLiteral("    ")) +
                                 QStringLiteral("\r\n\r\n") + QStringLiteral(" run against the Datasource '") +
                                 values.at(0) + QLatin1Char('\''));
        lblExplain_->hide();
        dbgEdit_->show();
        dataBar_->show();
    });
    // The height of the description depends on its text, which has changed without any resize, so
    // the layout is worked out again here.
    LayOut();
    show();
    return 0;
}

// The query as shown runs with what the data source's SQL cannot take
// translated; a query that fails or returns nothing is explained in the
// pane, and any other failure goes to the error dialog with the query.
bool frmTableData::Refresh()
{
    const QString sql = TableSql::ForDataSource(query_);
    try {
        Recordset rs = Connections().Item(dsn_)->db().OpenRecordset(sql);
        // An empty result is raised as an error so that it is dealt with in the catch below,
        // beside the failures of the query. It happens before the model is cleared, so the earlier
        // rows stay in it, hidden by Explain.
        if (rs.EOF_())
            ProgramError::Raise(ProgramError::NoCurrentRecord);
        model_->clear();
        QStringList headers;
        for (const Recordset::Column &column : rs.Columns())
            headers << column.name;
        model_->setHorizontalHeaderLabels(headers);
        for (; !rs.EOF_(); rs.MoveNext()) {
            // Values are read by position, which gives each row exactly one item for each header.
            QList<QStandardItem *> row;
            for (int i = 0; i < headers.size(); ++i)
                row << new QStandardItem(rs.Fields(i).Text());
            model_->appendRow(row);
        }
        dbgEdit_->resizeColumnsToContents();
        // The second move decides where the grid ends up: with 12 rows it goes to row 11 and then
        // to row 0, and the bar reads "Record 1 of 12".
        MoveTo(model_->rowCount() - 1);
        MoveTo(0);
        return true;
    } catch (const RuntimeError &e) {
        if (e.Number() == ProgramError::NoCurrentRecord) {
            Explain(QStringLiteral("The Query did not return any data."));
            return false;
        }
        if (Explained(e.Number())) {
            QString description = e.Description();
            Explain(QStringLiteral("The query was unsuccessfull because:") + QStringLiteral("\r\n") +
                    description.replace(QLatin1Char('&'), QStringLiteral("&&")));
            return false;
        }
        // Other errors are passed on unchanged for the caller's RunStep to handle.
        throw;
    }
}

void frmTableData::Explain(const QString &text)
{
    // The label has the same geometry as the grid, so the grid and its bar have to be hidden
    // whenever it is shown. Nothing here brings them back; that is left to the caller after a
    // successful Refresh.
    lblExplain_->setText(text);
    lblExplain_->show();
    dbgEdit_->hide();
    dataBar_->hide();
}

void frmTableData::tbr_ButtonClick(QAction *button)
{
    // An empty query_ means there is nothing to run again. Other buttons of the toolbar are
    // ignored.
    if (!button || button->objectName() != QLatin1String("Refresh") || query_.isEmpty())
        return;
    const QString routine = QStringLiteral("frmTableData.tbr_ButtonClick");
    ProcedureScope scope(routine);
    StandardHandler::RunStep(routine, query_, [&] {
        if (Refresh()) {
            lblExplain_->hide();
            dbgEdit_->show();
            dataBar_->show();
        } else if (QAction *refresh = RefreshButton(*this)) {
            // After an explained failure the button goes off, and a Display whose query succeeds
            // turns it on again.
            refresh->setEnabled(false);
        }
    });
}

void frmTableData::MoveTo(int row)
{
    // Besides having nothing to move to, an empty model would give the clamp below an upper bound
    // of -1, under its lower bound of 0, which std::clamp does not allow.
    if (model_->rowCount() == 0)
        return;
    row = std::clamp(row, 0, model_->rowCount() - 1);
    dbgEdit_->setCurrentIndex(model_->index(row, 0));
    // Selecting the row that is already current sends no signal, so the caption is also written
    // directly.
    datPrimary_Reposition();
}

void frmTableData::datPrimary_Reposition()
{
    ProcedureScope scope(QStringLiteral("frmTableData.datPrimary_Reposition"));
    // Rows count from 0 and the caption from 1, so the third row, index 2, reads "Record 3". With
    // no current row the index is -1 and the caption reads "Record 0".
    datPrimary_->setText(QStringLiteral("Record ") + QString::number(dbgEdit_->currentIndex().row() + 1) +
                         QStringLiteral(" of ") + QString::number(model_->rowCount()));
}

void frmTableData::resizeEvent(QResizeEvent *event)
{
    Pane::resizeEvent(event);
    modGUI::EnforceMinimumSize(this);
    LayOut();
}

void frmTableData::LayOut()
{
    const int top = PaneTitleBar::Height;
    titleBar_->setGeometry(0, 0, width(), top);
    const int boxWidth = std::max(0, width() - 16);
    // The width of the scroll bar is taken off whether or not it will show, so the height measured
    // for the wrapped text is still enough when it does.
    const int textWidth = std::max(1, boxWidth - scrDescription_->verticalScrollBar()->sizeHint().width());
    const int needed = lblDescription_->heightForWidth(textWidth) + 2 * scrDescription_->frameWidth();
    // In a pane 600 high the limit is 200: text needing 150 gets 150, and text needing 400 gets
    // 200 and scrolls. At a height of 210 a third would be 70, so the inner max lifts the limit to
    // 90, which also keeps the upper bound from falling below the lower one.
    const int description = std::clamp(needed, MinDescriptionHeight, std::max(MinDescriptionHeight, height() / 3));
    scrDescription_->setGeometry(8, top + 4, boxWidth, description);
    const int gridTop = top + description + 8;
    const int barHeight = 24;
    // The grid takes what is left after the bar and the gaps, and never less than 0 in a very low
    // pane.
    dbgEdit_->setGeometry(8, gridTop, width() - 16, std::max(0, height() - gridTop - barHeight - 12));
    dataBar_->setGeometry(8, dbgEdit_->geometry().bottom() + 4, width() - 16, barHeight);
    // Taken from the grid after it has been placed, so that the explanation appears exactly where
    // the rows would be.
    lblExplain_->setGeometry(dbgEdit_->geometry());
}
