#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The modal dialog in which the user puts a sample query of a table's data
// together: which columns, and up to five conditions joined by AND or OR.
// It runs nothing; it answers with the query text, or "" when cancelled.
class frmTableCriteria : public QDialog {
    Q_OBJECT
public:
    static constexpr int Rows = 5;
    static constexpr int Cancelled = 2;
    static constexpr int Accepted = 0;

    // The sample query for the table, or "" when the user cancelled or the
    // data source has no connection. A fresh dialog serves every call.
    static QString GetCriteria(const QString &dsn, const QString &database, const QString &table,
                               QWidget *owner = nullptr);

    explicit frmTableCriteria(QWidget *parent = nullptr);

    // Reads the table's columns and resets every row; false without a
    // connection.
    bool Prepare(const QString &dsn, const QString &database, const QString &table);
    QString BuildQuery() const;
    static QString WrapCriteria(const QString &sqlTypeName, const QString &value);
    int Answer() const { return answer_; }
    QString TableReference() const { return tableReference_; }

    QListWidget *lstColumns() const { return lstColumns_; }
    QLabel *lblTable() const { return lblTable_; }
    QComboBox *cboAndOr(int index) const { return cboAndOr_.value(index); }
    QComboBox *cboColumn(int index) const { return cboColumn_.value(index); }
    QComboBox *cboCriteria(int index) const { return cboCriteria_.value(index); }
    QLineEdit *txtCriteria(int index) const { return txtCriteria_.value(index); }
    QPushButton *cmdSelectNone() const { return cmdSelectNone_; }

    void cboAndOr_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdClear_Click();
    void cmdSelectAll_Click();
    void cmdSelectNone_Click();
    void lstColumns_Click();

protected:
    void reject() override;

private:
    QString tableReference_;
    QStringList sqlTypes_;
    int answer_ = Cancelled;
    QListWidget *lstColumns_;
    QPushButton *cmdSelectAll_;
    QPushButton *cmdSelectNone_;
    QLabel *lblTable_;
    QList<QComboBox *> cboAndOr_;
    QList<QComboBox *> cboColumn_;
    QList<QComboBox *> cboCriteria_;
    QList<QLineEdit *> txtCriteria_;
    QLabel *lblWarning_;
};
