/*
 * Builds the two parts that simple panes share: a title bar with an icon and a shadowed caption,
 * and a body with a corner picture and a description. The bar sets fixed starting positions and
 * emits Resized so that its pane can fit the labels, while the body has no layout of its own and
 * relies on the pane calling LayOut.
 */
#include "shell/kit/PaneTitleBar.h"

#include <algorithm>

#include "shell/kit/ShellImages.h"

PaneTitleBar::PaneTitleBar(QWidget *pane, const QString &objectName, const QString &labelName, const QString &caption)
    : QWidget(pane)
{
    setObjectName(objectName);
    setAutoFillBackground(true);
    QPalette bar = palette();
    bar.setColor(QPalette::Window, QColor(30, 60, 120));
    setPalette(bar);
    setFixedHeight(Height);

    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("imgIcon"));
    icon_->setPixmap(ShellImages::Logo(32));
    icon_->setGeometry(6, 6, 32, 32);

    QFont font = this->font();
    font.setPointSizeF(font.pointSizeF() * 1.35);
    font.setBold(true);
    // Made before the caption, because later siblings are stacked on top; the other order would
    // put the dark text over the white.
    shadow_ = new QLabel(caption, this);
    shadow_->setObjectName(labelName + QStringLiteral("(1)"));
    shadow_->setFont(font);
    shadow_->setStyleSheet(QStringLiteral("color: #0a1430;"));
    shadow_->setGeometry(47, 9, 400, 28);
    caption_ = new QLabel(caption, this);
    caption_->setObjectName(labelName + QStringLiteral("(0)"));
    caption_->setFont(font);
    caption_->setStyleSheet(QStringLiteral("color: white;"));
    caption_->setGeometry(46, 8, 400, 28);
}

void PaneTitleBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit Resized();
}

// Both labels are children of the pane, which therefore deletes them; this object only points to
// them.
PaneBody::PaneBody(QWidget *pane) : corner_(new QLabel(pane)), description_(new QLabel(pane))
{
    corner_->setObjectName(QStringLiteral("imgCorner"));
    corner_->resize(96, 96);
    description_->setObjectName(QStringLiteral("lblDescription"));
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PaneBody::LayOut(int paneWidth, int descriptionHeight)
{
    corner_->move(paneWidth - corner_->width(), PaneTitleBar::Height);
    // For a pane 400 wide the corner starts at 304 and the description runs from 24 to 328, 24
    // pixels into the picture.
    description_->setGeometry(24, PaneTitleBar::Height + 24, std::max(0, paneWidth - 48 - corner_->width() / 2),
                              descriptionHeight);
}
