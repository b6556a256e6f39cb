#pragma once

#include "core/NameListing.h"
#include "core/transfer/CatalogCopy.h"
#include "core/dao/Recordset.h"
#include "shell/kit/DialogPane.h"

#include <QString>
#include <QStringList>
#include <optional>

class CConnection;
class Database;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// A modal dialog that copies one catalog object under a new name inside its
// data source: the labels of the original, the new name's box, OK and
// Cancel, and the two questions about the name. The name box takes what the
// catalog column that the name goes to takes, by the key rule of every name
// box, however the text comes in. A concrete dialog gives its labels, its
// name queries and its copy.
class CopyDialog : public DialogPane {
    Q_OBJECT
public:
    QLineEdit *NameBox() const { return name_; }
    QPushButton *cmdOk() const { return ok_; }
    QPushButton *cmdCancel() const { return cancel_; }

public slots:
    void cmdOK_Click() override;

protected:
    // What varies from one copy dialog to the next.
    struct Points {
        QString caption;
        QString nameBox;        // "txtDB"
        // The catalog column the new name goes to: KX_DB, DATABASE_NAME.
        QString nameTable;
        QString nameColumn;
        QString emptyQuestion;  // asked when OK finds no name
        // Enter anywhere in the dialog presses OK; otherwise only when OK
        // has the focus.
        bool okIsDefault = false;
        bool readyWhenClosed = true; // the status line says "Ready" once it closes
    };

    CopyDialog(const QString &formName, Points points, QWidget *parent);

    // Fills the dialog for the entry values, centres it over the main window
    // and gives the focus to its first control; false when the data source is
    // not open (nothing shown).
    bool PrepareValues(const QStringList &values) final;
    // The dialog's own filling; false when the data source is not open.
    virtual bool PrepareCopy(const QStringList &values) = 0;
    // The names of the place the copy goes to: the new name is taken when
    // one of them holds it in any letter case.
    virtual NameListing TargetNames() const = 0;
    // The question when the new name is taken.
    virtual QString TakenQuestion(const QString &name) const = 0;
    // Proposes a free name into the box: when the box was empty, or when
    // the typed name was taken.
    virtual bool ProposeForEmpty() = 0;
    virtual bool ProposeForTaken(const QString &typed) = 0;
    // Copies the object under the name; true when the copy stood.
    virtual bool Copy(Database &db, const QString &name) = 0;
    // The control that has the focus when the dialog opens.
    virtual QWidget *FirstFocus() const;
    // After the dialog has closed on a copy that stood.
    virtual void Copied(const QString &name) { Q_UNUSED(name); }

    // A row of the grid below the labels, for a dialog's own controls.
    QGridLayout *Grid() const { return grid_; }
    QLabel *AddLabelRow(const QString &prompt, const QString &name);
    void PlaceNameBox(const QString &prompt, int row);

    // Opens the data source's connection and describes the name's column
    // for the name box; false when the source is not open or the column
    // could not be described (reported once, nothing shown).
    bool Begin(const QString &dsn);
    CConnection *Connection() const;
    // The name the data source's database object gives itself: the tree
    // keys its nodes by it.
    QString DataSourceName() const { return dsn_; }

    // Puts the generator's proposal for the names of a place and the base
    // into the name box; false when the search failed or found no free name
    // (the user has been told, under the procedure that asked).
    bool Propose(const NameListing &names, const QString &base);
    void ProposeOnDisplay(const NameListing &names, const QString &base);
    // The copy's progress on the status line: its texts painted at a pace
    // the eye can follow, and the one held back for that pace painted before
    // a statement that may run long.
    CatalogCopy::Status Progress();

private:
    bool Ask(const QString &question);
    void Centre();

    Points points_;
    QString dsn_;
    QGridLayout *grid_;
    QLineEdit *name_ = nullptr;
    // The name's column as the data source describes it; the name box's
    // keys are judged by it.
    std::optional<Recordset::Column> nameField_;
    QPushButton *ok_;
    QPushButton *cancel_;
    int rows_ = 0;
    QString proposing_ = QStringLiteral("cmdOK_Click");
};
