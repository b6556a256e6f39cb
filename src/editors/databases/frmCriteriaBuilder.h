#pragma once

#include "shell/panes/MemoBox.h"

#include <QDialog>
#include <QList>
#include <QString>

class QListWidget;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;

// The modal builder of a table's criteria: free text, with buttons that
// append column references, operators and typed values. It owns no row:
// the caller gets back the edited text on OK and its own text otherwise.
class frmCriteriaBuilder : public QDialog {
    Q_OBJECT
public:
    // Answer values: the builder is cancelled until OK accepts it.
    static constexpr int Cancelled = 2;
    static constexpr int Accepted = 0;

    // The criteria to keep for the table: the edited text after OK, the
    // given criteria after Cancel, Esc or the close box, when the data
    // source has no connection or the table has no columns. The builder
    // holds what the person builds to limit characters, the size of the
    // column the criteria are kept in (0 for none): a key finds no room, a
    // paste takes what fits and a button appends its text whole or not at
    // all, with the blank that sets it apart from a word before it, so
    // that OK never answers with more than the column holds but the
    // criteria as they were stored.
    static QString GetCriteria(const QString &dsn, const QString &database, const QString &table,
                               const QString &criteria, QWidget *owner = nullptr, qsizetype limit = 0);
    // The one builder of the run, made on first use and hidden between uses.
    static frmCriteriaBuilder *Instance();
    // Whether a builder is there; the close box unloads it.
    static bool Loaded();

    // Fills the builder for the table; false when it cannot be used.
    bool Prepare(const QString &dsn, const QString &database, const QString &table, const QString &criteria,
                 qsizetype limit = 0);
    // The criteria the builder answers with.
    QString Result(const QString &criteria) const;
    int Answer() const { return answer_; }

    QListWidget *lstColumns() const { return lstColumns_; }
    QPlainTextEdit *txtCriteria() const { return txtCriteria_; }
    QLineEdit *txtColVal() const { return txtColVal_; }
    QPushButton *cmdComp(int index) const { return cmdComp_.value(index); }

    void cmdComp_Click(int index);
    void cmdInsert_Click();
    void cmdClear_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void lstColumns_DblClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    explicit frmCriteriaBuilder(QWidget *parent = nullptr);
    void Append(const QString &token);

    QString dsn_;
    QString database_;
    QString table_;
    int answer_ = Cancelled;
    bool unloaded_ = false;
    qsizetype limit_ = 0;
    QListWidget *lstColumns_;
    MemoBox *txtCriteria_;
    QLineEdit *txtColVal_;
    QPushButton *cmdInsert_;
    QList<QPushButton *> cmdComp_;
    QPushButton *cmdClear_;
    QPushButton *cmdOK_;
    QPushButton *cmdCancel_;
};
