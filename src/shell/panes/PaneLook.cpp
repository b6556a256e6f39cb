#include "shell/panes/PaneLook.h"

#include "core/Settings.h"
#include "shell/ImageList.h"
#include "shell/Twips.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QToolBar>

namespace modGUI {

namespace {
constexpr int MinimumWidthTwips = 6675;
constexpr int MinimumHeightTwips = 5655;

void SetBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The system colour of three-dimensional faces.
QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }

// A stored value that is not a number reads as the default, the web look.
bool WebLook() { return Settings::GetInt(QStringLiteral("Options"), QStringLiteral("Win98"), 1) != 0; }
}

void ApplyPaneStyle(QWidget *pane)
{
    if (!pane)
        return;
    mdiMain *main = mdiMain::Instance();
    auto *corner = pane->findChild<QLabel *>(QStringLiteral("imgCorner"));
    if (!WebLook()) {
        if (corner)
            corner->hide();
        SetBackground(pane, ButtonFace());
        if (auto *description = pane->findChild<QWidget *>(QStringLiteral("lblDescription")))
            description->hide();
        if (main)
            main->SetClientBackground(ButtonFace());
    } else {
        if (corner && main && main->imlBackground().Contains(QStringLiteral("Blue Corner")))
            corner->setPixmap(main->imlBackground().Picture(QStringLiteral("Blue Corner")));
        SetBackground(pane, Qt::white);
        if (main)
            main->SetClientBackground(Qt::white);
    }
    if (mdiMain::DebugMode()) {
        for (QWidget *control : pane->findChildren<QWidget *>()) {
            if (!control->objectName().isEmpty() && !control->objectName().startsWith(QLatin1String("qt_")))
                control->setVisible(true);
        }
    }
}

void EnforceMinimumSize(QWidget *pane)
{
    const int minimumWidth = Twips::ToPixels(MinimumWidthTwips);
    const int minimumHeight = Twips::ToPixels(MinimumHeightTwips);
    if (pane->width() < minimumWidth)
        pane->resize(minimumWidth, pane->height());
    if (pane->height() < minimumHeight)
        pane->resize(pane->width(), minimumHeight);
}

void StretchTitle(QWidget *pane)
{
    if (auto *title = pane->findChild<QWidget *>(QStringLiteral("lblTitle(0)")))
        title->resize(pane->width() - title->x(), title->height());
}

void SetupToolbar(QToolBar *toolbar)
{
    mdiMain *main = mdiMain::Instance();
    if (!toolbar || !main)
        return;
    const ImageList &images = main->iml16x16();
    toolbar->setIconSize(QSize(images.ImageSize(), images.ImageSize()));
    for (QAction *button : toolbar->actions()) {
        if (!button->objectName().isEmpty())
            button->setIcon(images.Icon(button->objectName()));
    }
}

}
