#pragma once

#include <QString>
#include <functional>

class QWidget;

// The file dialogs of the catalog export and import. The program asks the
// user; tests install a chooser that answers with a path, or "" for a
// cancelled dialog, and see what the dialog would have offered.
class CatalogFileDialog {
public:
    enum class Mode { Save, Open };

    struct Request {
        Mode mode = Mode::Open;
        QString title;
        // Qt's form: "Text File (*.txt);;All Files (*)".
        QString filter;
        QString defaultSuffix;
        QString fileName;
        // Where the dialog opens: the folder of the last file chosen while
        // the program runs, the user's home folder before that. Set by Choose.
        QString folder;
    };

    using Chooser = std::function<QString(const Request &request)>;

    // The chosen path, or "" when the user cancelled.
    static QString Choose(QWidget *parent, const Request &request);

    // Replaces the dialog; an empty chooser puts the dialog back.
    static void SetChooser(Chooser chooser);
    // Forgets the folder of the files chosen so far: the next dialog opens
    // in the home folder, as the first one of a run does.
    static void ForgetFolder();
};
