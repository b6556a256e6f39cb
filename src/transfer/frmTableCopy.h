#pragma once

#include "transfer/CopyDialog.h"

class QComboBox;

// Copies a table with its columns and table privileges under a new name
// into a database of the same data source, its own or another.
class frmTableCopy : public CopyDialog {
    Q_OBJECT
public:
    explicit frmTableCopy(QWidget *parent = nullptr);
    static void Register();

    // The dialog filled but not shown, as Display prepares it; false when
    // the data source is not open.
    bool Prepare(const QString &dsn, const QString &database, const QString &table);

    QLabel *lblDB() const { return lblDB_; }
    QLabel *lblTable() const { return lblTable_; }
    QComboBox *cboDB() const { return cboDB_; }
    QLineEdit *txtTable() const { return NameBox(); }

protected:
    bool PrepareCopy(const QStringList &values) override;
    NameListing TargetNames() const override;
    QString TakenQuestion(const QString &name) const override;
    bool ProposeForEmpty() override;
    bool ProposeForTaken(const QString &typed) override;
    bool Copy(Database &db, const QString &name) override;
    void Copied(const QString &name) override;
    QWidget *FirstFocus() const override;

private:
    QString Target() const;

    QLabel *lblDB_;
    QLabel *lblTable_;
    QComboBox *cboDB_;
    QString sourceDatabase_;
    QString sourceTable_;
};
