#pragma once

#include "shell/kit/Pane.h"

class PaneTitleBar;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The options pane: the web look, the system tables, the field order and
// whether a catalog object opens for display or for editing. It reads the
// settings only when it loads; OK is enabled by the user's first change.
class frmOptions : public Pane {
    Q_OBJECT
public:
    explicit frmOptions(QWidget *parent = nullptr);
    // Makes the pane known to the routing.
    static void Register();

    int Display(const QStringList &values) override;

    void cmdOK_Click();
    void cmdCancel_Click();

    QCheckBox *chkWin98() const { return win98_; }
    QCheckBox *chkSysTable() const { return sysTable_; }
    QRadioButton *optFieldOrder(int index) const { return fieldOrder_[index]; }
    QComboBox *cboItems() const { return items_; }
    QLabel *lblWarning() const { return warning_; }
    QLabel *lblSysTable() const { return sysTableText_; }
    QPushButton *cmdOK() const { return ok_; }
    QPushButton *cmdCancel() const { return cancel_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void chkSysTable_Click();
    void EnableOK();

    PaneTitleBar *titleBar_;
    QLabel *corner_;
    QCheckBox *win98_;
    QCheckBox *sysTable_;
    QRadioButton *fieldOrder_[2];
    QComboBox *items_;
    QLabel *warning_;
    QLabel *sysTableText_;
    QPushButton *ok_;
    QPushButton *cancel_;
};
