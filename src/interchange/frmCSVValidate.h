#pragma once

#include "core/interchange/CatalogFileStamp.h"
#include "core/interchange/CatalogImport.h"
#include "core/interchange/CatalogTextReader.h"

#include <QDialog>
#include <memory>
#include <optional>

class CConnection;
class CatalogChecker;
class CatalogKeys;
class CatalogTargetKeys;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

// The validation window: checks a catalog text file line by line against a
// data source's catalog and, when no line failed, imports the lines it
// checked as one change. The caption of
// the action button is the window's state: "&Start", "&Stop", "&Restart".
// The loops over the file let window events through after every line, so
// that Stop and Cancel act between two lines. Their progress is shown at a
// person's pace (PacedStatus), the last line's always; the errors found
// join the list at the same pace, in batches, and all of them once the run
// ends or halts, so that the list is not painted again for every error.
class frmCSVValidate : public QDialog {
    Q_OBJECT
public:
    explicit frmCSVValidate(QWidget *owner = nullptr);
    ~frmCSVValidate() override;

    // Shows the window modally over owner for the file and returns when it
    // has closed; false at once when dsn cannot be connected. Always false.
    static bool Validate(const QString &dsn, const QString &path, QWidget *owner = nullptr);

    // Binds the window to the data source and the file, ready for Start;
    // false when dsn cannot be connected.
    bool Prepare(const QString &dsn, const QString &path);

    void SetStatus(const QString &text);
    // Counts the error at once (the error limit halts the run at the error
    // that passes it); its row is gathered for the list.
    void AddError(int lineNo, const QString &kind, const QString &text);
    // Warnings and notes list no row and count nothing.
    void AddWarning(int lineNo, const QString &kind, const QString &text);
    void AddInfo(int lineNo, const QString &kind, const QString &text);

    // Errors beyond this many halt the run.
    static constexpr int ErrorLimit = 5000;

    QLabel *lblStatus() const { return lblStatus_; }
    QProgressBar *pbrProgress() const { return pbrProgress_; }
    QTreeWidget *lvwErr() const { return lvwErr_; }
    QPushButton *cmdAction() const { return cmdAction_; }
    QPushButton *cmdCancel() const { return cmdCancel_; }

signals:
    // After each line has been checked or imported, before events are let
    // through: value is the line's place in its stage, from 1, which the
    // progress bar shows at its own pace.
    void LineDone(int value);

public slots:
    void cmdAction_Click();
    void cmdCancel_Click();
    // Esc and the close box act as Cancel, except while the file is imported.
    void reject() override;

private:
    void Run();
    bool ReadCatalog();
    bool CheckLine(const CatalogText::Record &record, const QString &text);
    // The label and the bar at a line of a stage ("Validating", "Importing").
    void ShowLine(const QString &stage, int value, int count);
    // Adds the rows gathered since the last showing to the list, at once.
    void ShowGathered();
    void Import();
    // Tells that the file was not imported, as it is not the file checked.
    void FileChanged(CatalogFileStamp::Change change, const QString &detail = {});
    void Halt();
    void Unload();
    void SetAction(const QString &caption);
    void ReleaseCollections();

    QLabel *lblStatus_;
    QProgressBar *pbrProgress_;
    QTreeWidget *lvwErr_;
    QPushButton *cmdAction_;
    QPushButton *cmdCancel_;

    CConnection *connection_ = nullptr;
    QString path_;
    bool stop_ = false;
    bool running_ = false;
    bool importing_ = false;
    int errorCount_ = 0;
    int warningCount_ = 0;
    // An error's row, found and not yet in the list.
    struct ErrorRow {
        int lineNo;
        QString severity;
        QString kind;
        QString text;
    };
    QList<ErrorRow> gathered_;
    std::unique_ptr<CatalogKeys> keys_;
    std::unique_ptr<CatalogTargetKeys> targetKeys_;
    std::unique_ptr<CatalogChecker> checker_;
    // The file is read a batch at a time, by stage 1 and again by stage 2,
    // so that no more of it is held than a batch; what stage 1 read is
    // stamped, and stage 2 imports only the bytes stage 1 checked.
    std::optional<CatalogTextReader> source_;
    CatalogFileStamp stamp_;
};
