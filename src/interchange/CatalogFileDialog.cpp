/*
 * Asks for a file path, through an installed chooser or else a Qt file dialog, and remembers the
 * folder of the path chosen. The chooser and the folder are static, so all callers in the process
 * share them.
 */
#include "interchange/CatalogFileDialog.h"

#include "gui/ArrowWhileAsking.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

CatalogFileDialog::Chooser &Installed()
{
    static CatalogFileDialog::Chooser chooser;
    return chooser;
}

QString &LastFolder()
{
    static QString folder;
    return folder;
}

QString ShowDialog(QWidget *parent, const CatalogFileDialog::Request &request)
{
    const bool save = request.mode == CatalogFileDialog::Mode::Save;
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving asks before replacing a file; opening takes only a file that is there.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    ArrowWhileAsking pointer;
    // Both a cancel and an empty selection give an empty path.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

}

QString CatalogFileDialog::Choose(QWidget *parent, const Request &request)
{
    // Works on a copy, so a folder set by the caller is overridden but its request stays
    // unchanged.
    Request shown = request;
    shown.folder = LastFolder().isEmpty() ? QDir::homePath() : LastFolder();
    const QString path = Installed() ? Installed()(shown) : ShowDialog(parent, shown);
    // A cancel keeps the remembered folder; choosing "/data/out/cat.txt" makes it "/data/out".
    if (!path.isEmpty())
        LastFolder() = QFileInfo(path).absolutePath();
    return path;
}

void CatalogFileDialog::SetChooser(Chooser chooser) { Installed() = std::move(chooser); }

void CatalogFileDialog::ForgetFolder() { LastFolder().clear(); }
