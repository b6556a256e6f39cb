#pragma once

#include "core/errors/ErrorReport.h"
#include "core/errors/ErrorResponder.h"

#include <QDialog>
#include <QUrl>
#include <array>
#include <functional>

class QComboBox;
class QFileDialog;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

// The error dialog: shows a trapped run-time error with the procedure that
// trapped it and the call stack, offers a printed, saved, mailed or looked-up
// report of it, and asks the user to Abort (3), Retry (4) or Ignore (5).
// The program creates it hidden, owned by the main window, and installs it as
// the error responder; it is shown only while an error is being answered.
class frmKXErr : public QDialog, public ErrorResponder {
    Q_OBJECT
public:
    explicit frmKXErr(QWidget *parent = nullptr);
    ~frmKXErr() override;

    // Fills the dialog for the error and shows it modally; returns the answer.
    // A lack of privileges shows a short message instead and answers Ignore.
    int OnError(const QString &routine, const QString &additional, const RuntimeError &error) override;

    // The answer as it stands: 3 until an answer button is clicked.
    int Answer() const { return answer_; }

    // The report of what the dialog shows, with the call stack as it is now.
    ErrorReport BuildReport() const;

    // The platform services the report commands use. By default the user picks
    // the file in the dialog shown, the default printer prints and the desktop
    // opens links; a chooser returns the chosen path, or "" for a cancel.
    using FileChooser = std::function<QString(QFileDialog &dialog)>;
    using PrinterSetup = std::function<void(QPrinter &printer)>;
    using UrlOpener = std::function<bool(const QUrl &url)>;
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    void SetPrinterSetup(PrinterSetup setup) { setupPrinter_ = std::move(setup); }
    void SetUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }

public slots:
    void cmdResponce_Click(int index);
    void cmdReport_Click(int index);
    // Esc and the window's close box answer Ignore.
    void reject() override;

private:
    void Form_Load();
    void RefreshCallStack();
    static QStringList MaskedStack();
    int ShowModal();
    void PrintReport(const QString &report);
    void SaveReport(const QString &report);
    void MailReport(const QString &report);

    std::array<QLabel *, 2> lblApp{};
    QLabel *lblSysInfo = nullptr;
    QLabel *lblErrNo = nullptr;
    QPlainTextEdit *txtDescription = nullptr;
    QPlainTextEdit *txtAdditionalInfo = nullptr;
    QLabel *lblTrappedIn = nullptr;
    QComboBox *cboCallStack = nullptr;
    QLabel *imgIcon = nullptr;
    std::array<QPushButton *, 3> cmdResponce{};
    std::array<QPushButton *, 4> cmdReport{};

    // The texts as the report carries them; the boxes show them with the
    // platform's line breaks.
    QString description_;
    QString additional_;
    int answer_ = Abort;

    FileChooser chooseFile_;
    PrinterSetup setupPrinter_;
    UrlOpener openUrl_;
};
