#pragma once

#include "core/dao/Recordset.h"
#include "core/errors/Prompt.h"
#include "shell/kit/DialogPane.h"

#include <QDialog>
#include <QList>
#include <functional>

class CConnection;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QWidget;

// The modal wizard that turns a file definition into a table definition: a
// data source and one of its files, the database to hold the table, and the
// table's properties, on four pages shown one at a time. The property boxes
// take what the tables pane's boxes of the same columns take; the entries
// are checked only by Finish, which then writes the table with one column
// per field and shows it in the tree and the tables pane. It opens where it
// was last closed, centred the first time.
class frmWizardFileToTable : public DialogPane {
    Q_OBJECT
public:
    explicit frmWizardFileToTable(QWidget *parent = nullptr);
    ~frmWizardFileToTable() override;
    static void Register();

    // The same preselection without showing the wizard (the database's data
    // source is not used), then Finish, then the wizard is unloaded.
    void Unattended(const QString &fileDataSource, const QString &file, const QString &databaseDataSource,
                    const QString &database);
    // The wizard filled and preselected as Display shows it, not shown.
    void Prepare(const QString &dsn, const QString &file, const QString &database);

    int CurrentPage() const;
    // Turns to the page, held within the first and the last.
    void SetCurrentPage(int page);
    // The page's entries; on failure the user is told, the page is turned to
    // and the control at fault gets the focus.
    bool ValidatePage(int page);

    void FetchDatasourceList();
    void FetchFileList();
    void FetchDBList();

    static constexpr int PageCount = 4;

    QWidget *picPage(int index) const { return picPage_.value(index); }
    QLabel *picLogo() const { return picLogo_; }
    QComboBox *cboFileDatasource() const { return cboFileDatasource_; }
    QListWidget *lstFile() const { return lstFile_; }
    QListWidget *lstDB() const { return lstDB_; }
    // Elements 0, 1, 2 and 4; there is no element 3.
    QLineEdit *txtProperty(int index) const;
    QProgressBar *pbrProgress() const { return pbrProgress_; }
    QPushButton *cmdCancel() const { return cmdCancel_; }
    QPushButton *cmdPrevious() const { return cmdPrevious_; }
    QPushButton *cmdNext() const { return cmdNext_; }
    QPushButton *cmdFinish() const { return cmdFinish_; }

public slots:
    void cboFileDatasource_Change();
    void cboFileDatasource_Click();
    // The wizard's OK is its Finish.
    void cmdOK_Click() override { cmdFinish_Click(); }
    void cmdFinish_Click();
    void cmdNext_Click();
    void cmdPrevious_Click();
    void lstFile_Click();

protected:
    // Takes the data source, the file and the database, each of which may be
    // empty, and preselects what it can at the first page.
    bool PrepareValues(const QStringList &values) override;

private:
    QWidget *NewPage(int index, const QString &title, const QString &instruction);
    void Form_Load();
    CConnection *Source() const;
    void DescribeTable();
    void Carry(QLineEdit *box, const QString &text);
    void FillList(const QString &routine, QListWidget *list, const QString &column,
                  const std::function<QString()> &query);
    void ShowTable(const QString &dsn, const QString &database);
    void Status(const QString &text);
    // The status line and the bar at a field (from 0) of count.
    void ShowField(const QString &status, int index, int count);
    void Tell(const QString &text, Prompt::Icon icon);
    void TurnTo(int page, QWidget *focus);

    QList<QWidget *> picPage_;
    QLabel *picLogo_ = nullptr;
    QComboBox *cboFileDatasource_ = nullptr;
    QListWidget *lstFile_ = nullptr;
    QListWidget *lstDB_ = nullptr;
    QList<QLineEdit *> txtProperty_;
    // The KX_TABLE columns of the last page's boxes, as the catalog the
    // table is written to describes them; empty while none could be read.
    FieldInfos tableFields_;
    QProgressBar *pbrProgress_ = nullptr;
    QPushButton *cmdCancel_ = nullptr;
    QPushButton *cmdPrevious_ = nullptr;
    QPushButton *cmdNext_ = nullptr;
    QPushButton *cmdFinish_ = nullptr;
    int currentPage_ = 0;
    bool pageShown_ = false;
    // The combo's list is being filled: its own selection changes are not
    // the user's choice.
    bool fillingSources_ = false;
    // A choice from the combo's list has already refilled the lists by
    // changing its text.
    bool choiceFilled_ = false;
};
