#pragma once

#include "shell/kit/Pane.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QPushButton;

// A modal dialog reached like a pane (reorder, wizard, copy): a command makes
// it over the main window, calls Display with the item's names and discards
// it once Display has returned. The base holds the dialog window, where it
// opens and whether closing it stores where it was left, and OK and Cancel
// as slots, so that a test prepares the dialog and presses them without
// running it.
class DialogPane : public Pane {
    Q_OBJECT
public:
    // Prepares the dialog for the values and runs it modally; 0 once it has
    // closed, -1 when there was nothing to show.
    int Display(const QStringList &values) override;

    QDialog *dialog() const { return dialog_; }

public slots:
    // Commits what the dialog holds and closes it.
    virtual void cmdOK_Click() = 0;
    // Closes the dialog with nothing done.
    virtual void cmdCancel_Click();

protected:
    // Where the dialog keeps its position: the settings section of "Left"
    // and "Top", in twips, and whether closing it stores them.
    struct Placement {
        QString section;
        bool saves = false;
    };

    DialogPane(const QString &formName, const QString &caption, Placement placement, QWidget *parent);

    // Fills the dialog for the entry values, not showing it; false when there
    // is nothing to show.
    virtual bool PrepareValues(const QStringList &values) = 0;

    // Moves the dialog to where it was last left, a coordinate never stored
    // centred on the screen.
    void Place();
    // The dialog is done with: its position is stored when it keeps one.
    // Every way out of the dialog ends here.
    void Unload();
    bool Unloaded() const { return unloaded_; }
    QString Routine(const QString &procedure) const;

    // The dialog's buttons as the keyboard meets them: Enter presses the
    // button that has the focus, and elsewhere only the default button, when
    // one is given; Esc closes the dialog as Cancel does. A focused button
    // never passes Enter on to the default button, and no button becomes the
    // default by being focused.
    void SetKeyButtons(const QList<QPushButton *> &buttons, QPushButton *defaultButton);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QDialog> dialog_;
    QList<QPushButton *> keyButtons_;
    Placement placement_;
    bool unloaded_ = false;
};
