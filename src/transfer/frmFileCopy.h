#pragma once

#include "transfer/CopyDialog.h"

// Copies a file definition with its fields under a new name in the same
// data source; the Files folder is read again whenever the dialog closes.
class frmFileCopy : public CopyDialog {
    Q_OBJECT
public:
    explicit frmFileCopy(QWidget *parent = nullptr);
    static void Register();

    int Display(const QStringList &values) override;

    // The dialog filled but not shown, as Display prepares it; false when
    // the data source is not open.
    bool Prepare(const QString &dsn, const QString &file);

    QLabel *lblFilename() const { return lblFilename_; }
    QLineEdit *txtFilename() const { return NameBox(); }

protected:
    bool PrepareCopy(const QStringList &values) override;
    NameListing TargetNames() const override;
    QString TakenQuestion(const QString &name) const override;
    bool ProposeForEmpty() override;
    bool ProposeForTaken(const QString &typed) override;
    bool Copy(Database &db, const QString &name) override;

private:
    QLabel *lblFilename_;
    QString dsn_;
    QString source_;
};
