#pragma once

#include <QStringList>

class QToolBar;
class QWidget;

// The common look of the panes and the main window's toolbars.
namespace modGUI {

// Set when the command line holds "DEBUG" (capitals, anywhere): every
// control of every pane is then shown.
bool DebugMode();
void SetDebugMode(bool on);
bool CommandLineHasDebug(const QStringList &arguments);

// The area around and behind the panes, which takes their background.
void SetClientArea(QWidget *area);

// The web look (corner picture, white background) or the plain look, as the
// "Win98" option says; in debug mode every control of the pane is shown.
// Applied when a pane loads; it never fails.
void ApplyPaneStyle(QWidget *pane);
// Sets a control's type bold, keeping its face and size.
void Embolden(QWidget *control);
// Keeps a pane at least 6675 by 5655 twips, each dimension on its own.
void EnforceMinimumSize(QWidget *pane);
// Runs the pane's title label "lblTitle(0)" to the pane's right edge.
void StretchTitle(QWidget *pane);
// Gives every button with a key the main window's 16 by 16 picture of that
// key; a key without a picture raises "Element not found".
void SetupToolbar(QToolBar *toolbar);

}
