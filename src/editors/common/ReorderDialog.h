#pragma once

#include "shell/kit/DialogPane.h"

#include <QString>
#include <QStringList>

class CConnection;
class QCheckBox;
class QListWidget;

// A modal dialog that puts the names of one collection in the order the
// user wants and numbers them 1 to n in list order on OK: the list, the
// single moves up and down, the toggles that refill it by name or by
// offset, and the position shared by every reorder dialog. A concrete
// dialog gives its names, the queries of its orders and its OK.
class ReorderDialog : public DialogPane {
    Q_OBJECT
public:
    // What varies from one reorder dialog to the next.
    struct Points {
        QString caption;       // "Reorder Columns"
        QString prompt;        // "&Columns:"
        QString listName;      // "lstColumn"
        QString listToolTip;
        QString offsetName;    // the offset toggle's name
        QString offsetToolTip;
        QString upToolTip;
        QString downToolTip;
        bool savesPosition = false; // whether closing stores where it was left
    };

    QListWidget *List() const { return list_; }
    QCheckBox *chkSortAlpha() const { return chkSortAlpha_; }
    QCheckBox *OffsetToggle() const { return offset_; }
    QStringList Names() const;

public slots:
    // Each toggle refills the list by its own state alone.
    void chkSortAlpha_Click();
    void chkSortOffset_Click();
    void cmdUp_Click();
    void cmdDown_Click();

protected:
    enum class Toggle { Alpha, Offset };

    ReorderDialog(const QString &formName, Points points, QWidget *parent);

    // The query of the names in the order the toggle asks for; both toggles
    // clear give the order the dialog opens with.
    virtual QString NamesQuery(Toggle toggle, bool checked) const = 0;

    // Connects to the data source and, once the collection's names are
    // set, fills the list in its opening order with both toggles clear and
    // places the dialog; false when the data source is not open.
    bool Begin(const QString &dsn);
    // The open connection of the data source, under the name it gives
    // itself; nullptr when it is not open.
    CConnection *Connection() const;
    QString DataSource() const { return dsn_; }

private:
    // Refills the list with the first column of the query's rows.
    void Fill(const QString &routine, const QString &sql);
    void Move(int by);

    Points points_;
    QString dsn_;
    QListWidget *list_;
    QCheckBox *chkSortAlpha_;
    QCheckBox *offset_;
};
