// Prints the time of a paste of a long text into each kind of one-line box
// the program has, from the paste key to the box painted, against its
// floor: the same text put into a plain line edit at once. The program's
// boxes judge each character of the text by the box's rule, as if typed,
// and take only as much of it as the column has room for; the floor takes
// the text as it stands, cut at the line edit's own limit.
//
// The kinds: a name box (the user pane's User Name), a free-text box (the
// file pane's Open String), a grid's cell editor (the files grid's File
// Name), a copy dialog's name box (Copy File's New Filename), and a box
// with room for the whole text: a value box of the sample query dialog's
// kind, which takes any character a key types, as long as the text is.
// There the floor's line edit has the same room. Times are the CPU time of
// the program's thread, painting included; each round pairs the program's
// paste with the floor's.
//
// Runs with no arguments from its build folder. "--characters N" sets the
// length of the text (100,000 by default), "--rounds N" the rounds (5).

#include "BenchGui.h"
#include "TestFixture.h"
#include "core/Connections.h"
#include "editors/common/GridPane.h"
#include "editors/common/RecordPane.h"
#include "shell/panes/ControlArray.h"
#include "shell/panes/KeyRouter.h"
#include "shell/panes/FlexGrid.h"
#include "shell/window/mdiMain.h"
#include "transfer/frmFileCopy.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A text of words and blanks, as a long paste from a document brings: a
// name box takes its letters and turns its blanks into "_".
QString LongText(int characters)
{
    const QString words = QStringLiteral("lorem ipsum dolor sit amet consectetur adipiscing elit ");
    QString text;
    text.reserve(characters);
    while (text.size() < characters)
        text += words;
    text.truncate(characters);
    return text;
}

// Ctrl+V as the window system sends it to the box with the focus.
void PasteInto(QLineEdit *box)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(box, &release);
}

// The box emptied and given the focus, out of the timing.
void Ready(QLineEdit *box)
{
    box->activateWindow();
    box->setFocus();
    box->selectAll();
    box->del();
    QCoreApplication::processEvents();
}

// The CPU time of one run, its pending events and painting included.
double Time(const std::function<void()> &run)
{
    const double start = BenchSupport::ThreadMilliseconds();
    run();
    QCoreApplication::processEvents();
    return BenchSupport::ThreadMilliseconds() - start;
}

struct Kind {
    QString name;
    std::function<QLineEdit *()> box;
};

QLineEdit *BoxOf(RecordPane *pane, const QString &column)
{
    for (QLineEdit *box : pane->findChildren<QLineEdit *>())
        if (ControlArray::Tag(box) == column && box->isVisible())
            return box;
    return nullptr;
}

}

int main(int argc, char **argv)
{
    const BenchSupport::Options options = BenchSupport::ReadOptions(argc, argv, "--characters", 100000);
    BenchSupport::FindDefaults();
    BenchSupport::WindowProcess process(argc, argv);

    const QString dsn = QStringLiteral("BENCH");
    TestFixture::AddDataSource(dsn);
    mdiMain main;
    BenchSupport::ShowMainWindow(main);
    frmFileCopy copy(&main);
    copy.SetRouter(&main);
    QLineEdit roomy;
    new KeyRouter(&roomy);
    roomy.setMaxLength(options.size);

    const QList<Kind> kinds{
        {QStringLiteral("a name box"),
         [&] {
             main.PaneEdit(QStringLiteral("frmUser"), {dsn, QStringLiteral("CLERK")});
             auto *pane = qobject_cast<RecordPane *>(main.LoadedForm(QStringLiteral("frmUser")));
             return pane ? BoxOf(pane, QStringLiteral("USER_NAME")) : nullptr;
         }},
        {QStringLiteral("a free-text box"),
         [&] {
             main.PaneEdit(QStringLiteral("frmFile"), {dsn, QStringLiteral("CUSTOMER")});
             auto *pane = qobject_cast<RecordPane *>(main.LoadedForm(QStringLiteral("frmFile")));
             return pane ? BoxOf(pane, QStringLiteral("OPEN_STRING")) : nullptr;
         }},
        {QStringLiteral("a grid editor"),
         [&] {
             main.PaneDisplay(QStringLiteral("frmFiles"), {dsn});
             auto *grid = qobject_cast<GridPane *>(main.LoadedForm(QStringLiteral("frmFiles")));
             if (!grid)
                 return static_cast<QLineEdit *>(nullptr);
             grid->grd()->SetRow(1);
             grid->grd()->SetCol(0);
             grid->grd_DblClick();
             return qobject_cast<QLineEdit *>(grid->CellEditor());
         }},
        {QStringLiteral("a copy dialog's name box"),
         [&] {
             if (!copy.Prepare(dsn, QStringLiteral("CUSTOMER")))
                 return static_cast<QLineEdit *>(nullptr);
             copy.dialog()->show();
             return copy.txtFilename();
         }},
        {QStringLiteral("a box with room for all of it"),
         [&] {
             roomy.show();
             return &roomy;
         }},
    };

    const QString text = LongText(options.size);
    std::printf("A paste of %d characters; median of %d rounds\n\n", options.size, options.rounds);
    QLineEdit plain;
    plain.show();
    // The plain line edit's own limit, raised only for a box with more room.
    const int ownLimit = plain.maxLength();
    for (const Kind &kind : kinds) {
        QLineEdit *box = kind.box();
        if (!box) {
            std::printf("%s: not shown\n", qPrintable(kind.name));
            return 1;
        }
        plain.resize(box->size());
        plain.setMaxLength(std::max(box->maxLength(), ownLimit));
        std::vector<double> program;
        std::vector<double> floor;
        qsizetype taken = 0;
        for (int round = 0; round < options.rounds; ++round) {
            QGuiApplication::clipboard()->setText(text);
            Ready(box);
            program.push_back(Time([&] { PasteInto(box); }));
            taken = box->text().size();
            Ready(&plain);
            floor.push_back(Time([&] { plain.insert(text); }));
        }
        std::printf("  (%s took %lld characters, the plain line edit %lld)\n", qPrintable(kind.name),
                    static_cast<long long>(taken), static_cast<long long>(plain.text().size()));
        BenchSupport::PrintFigure(QStringLiteral("paste into %1 / floor").arg(kind.name),
                                  BenchSupport::Median(program), BenchSupport::Median(floor));
    }
    copy.dialog()->hide();
    return process.responder.Unexpected() == 0 ? 0 : 1;
}
