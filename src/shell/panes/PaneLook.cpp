/*
 * Paints panes, the area around them and toolbars in one common look. ApplyPaneStyle reads the
 * stored look option on each call, colours the pane and the client area alike, and lastly shows
 * the named controls if debug mode is on. The client area and the debug flag live in
 * function-local statics, so SetClientArea and SetDebugMode take effect only for panes styled
 * after them.
 */
#include "shell/panes/PaneLook.h"

#include "core/Settings.h"
#include "shell/kit/ImageList.h"
#include "shell/kit/Twips.h"
#include "shell/kit/ShellImages.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QToolBar>

namespace modGUI {

namespace {
// In twips; EnforceMinimumSize converts both bounds before comparing them with the pane's pixels.
constexpr int MinimumWidthTwips = 6675;
constexpr int MinimumHeightTwips = 5655;

void SetBackground(QWidget *widget, const QColor &colour)
{
    // The palette is copied, changed in one role and set back, so the pane's other colours stay.
    // Without the automatic fill a child widget would not paint its Window colour.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The system colour of three-dimensional faces.
QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }

// A stored value that is not a number reads as the default, the web look.
bool WebLook() { return Settings::GetInt(QStringLiteral("Options"), QStringLiteral("Win98"), 1) != 0; }

bool &debugMode()
{
    static bool on = false;
    return on;
}

QPointer<QWidget> &clientArea()
{
    // The pointer turns null when the widget is destroyed, and SetClientBackground then does
    // nothing.
    static QPointer<QWidget> area;
    return area;
}

// The area around and behind the panes takes the panes' background colour.
void SetClientBackground(const QColor &colour)
{
    if (QWidget *area = clientArea()) {
        QPalette palette = area->palette();
        palette.setColor(QPalette::Window, colour);
        area->setPalette(palette);
    }
}
}

void SetClientArea(QWidget *area) { clientArea() = area; }

bool DebugMode() { return debugMode(); }

void SetDebugMode(bool on) { debugMode() = on; }

bool CommandLineHasDebug(const QStringList &arguments)
{
    // The match may fall inside an argument: "/DEBUG" and "XDEBUGX" both count, "debug" does not.
    return arguments.join(QLatin1Char(' ')).contains(QLatin1String("DEBUG"), Qt::CaseSensitive);
}

void ApplyPaneStyle(QWidget *pane)
{
    if (!pane)
        return;
    auto *corner = pane->findChild<QLabel *>(QStringLiteral("imgCorner"));
    if (!WebLook()) {
        if (corner)
            corner->hide();
        SetBackground(pane, ButtonFace());
        if (auto *description = pane->findChild<QWidget *>(QStringLiteral("lblDescription")))
            description->hide();
        SetClientBackground(ButtonFace());
    } else {
        const ImageList &backgrounds = ShellImages::Background();
        if (corner && backgrounds.Contains(QStringLiteral("Blue Corner")))
            corner->setPixmap(backgrounds.Picture(QStringLiteral("Blue Corner")));
        SetBackground(pane, Qt::white);
        SetClientBackground(Qt::white);
    }
    // This runs last, so it shows again the corner and description that the plain look has just
    // hidden. Names starting with "qt_" belong to the toolkit's internal widgets, which keep their
    // own visibility.
    if (DebugMode()) {
        for (QWidget *control : pane->findChildren<QWidget *>()) {
            if (!control->objectName().isEmpty() && !control->objectName().startsWith(QLatin1String("qt_")))
                control->setVisible(true);
        }
    }
}

void Embolden(QWidget *control)
{
    QFont font = control->font();
    font.setBold(true);
    control->setFont(font);
}

void EnforceMinimumSize(QWidget *pane)
{
    const int minimumWidth = Twips::ToPixels(MinimumWidthTwips);
    const int minimumHeight = Twips::ToPixels(MinimumHeightTwips);
    if (pane->width() < minimumWidth)
        pane->resize(minimumWidth, pane->height());
    // Reads the width afresh, so a width widened just above is kept.
    if (pane->height() < minimumHeight)
        pane->resize(pane->width(), minimumHeight);
}

void StretchTitle(QWidget *pane)
{
    // A title at x 10 in a pane 500 wide becomes 490 wide.
    if (auto *title = pane->findChild<QWidget *>(QStringLiteral("lblTitle(0)")))
        title->resize(pane->width() - title->x(), title->height());
}

void SetupToolbar(QToolBar *toolbar)
{
    if (!toolbar)
        return;
    const ImageList &images = ShellImages::Small();
    toolbar->setIconSize(QSize(images.ImageSize(), images.ImageSize()));
    for (QAction *button : toolbar->actions()) {
        // Actions without a name, such as separators, have no key to look up.
        if (!button->objectName().isEmpty())
            button->setIcon(images.Icon(button->objectName()));
    }
}

}
