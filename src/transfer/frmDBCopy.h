#pragma once

#include "transfer/CopyDialog.h"

// Copies a database with its tables, columns and privileges under a new
// name in the same data source.
class frmDBCopy : public CopyDialog {
    Q_OBJECT
public:
    explicit frmDBCopy(QWidget *parent = nullptr);
    static void Register();

    // The dialog filled but not shown, as Display prepares it; false when
    // the data source is not open.
    bool Prepare(const QString &dsn, const QString &database);

    QLabel *lblDB() const { return lblDB_; }
    QLineEdit *txtDB() const { return NameBox(); }

protected:
    bool PrepareCopy(const QStringList &values) override;
    NameListing TargetNames() const override;
    QString TakenQuestion(const QString &name) const override;
    bool ProposeForEmpty() override;
    bool ProposeForTaken(const QString &typed) override;
    bool Copy(Database &db, const QString &name) override;
    void Copied(const QString &name) override;

private:
    QLabel *lblDB_;
    QString source_;
};
