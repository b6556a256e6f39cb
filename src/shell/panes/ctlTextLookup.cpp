/*
 * Joins a text box and a small button into one lookup control. The properties read and write the
 * two child widgets directly, so apart from the appearance number they have no copy here to keep
 * in step. Typed keys pass through the KeyRouter and come out as KeyPress, while text changes and
 * button clicks are forwarded as Change and ButtonClick. Arrange places the children whenever the
 * control is resized.
 */
#include "shell/panes/ctlTextLookup.h"

#include "shell/kit/Twips.h"
#include "shell/panes/KeyRouter.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace {
// The drawn layout, in twips: a 195 by 255 button inside a border image
// 30 in from each side.
constexpr int ButtonWidth = 195;
constexpr int ButtonHeight = 255;
constexpr int BorderInset = 30;
constexpr int MinimumWidthBeyondButton = 120;
constexpr int MinimumHeight = 315;
// The text box runs this far under the border image's frame.
constexpr int TextOverlap = 15;
// What QLineEdit takes as no limit.
constexpr int NoLimit = 32767;
}

ctlTextLookup::ctlTextLookup(QWidget *parent)
    : QWidget(parent), txt_(new QLineEdit(this)), cmd_(new QPushButton(QStringLiteral("..."), this)),
      imgBorder_(new QFrame(this))
{
    txt_->setObjectName(QStringLiteral("txt"));
    cmd_->setObjectName(QStringLiteral("cmd"));
    imgBorder_->setObjectName(QStringLiteral("imgBorder"));
    imgBorder_->setFrameShape(QFrame::Box);
    imgBorder_->setGeometry(0, 0, Twips::ToPixels(ButtonWidth + 2 * BorderInset),
                            Twips::ToPixels(ButtonHeight + 2 * BorderInset));
    // Behind its siblings, so that the button shows inside the frame and the text box covers the
    // frame's left edge.
    imgBorder_->lower();
    cmd_->resize(Twips::ToPixels(ButtonWidth), Twips::ToPixels(ButtonHeight));
    // A click on the button leaves the caret in the text box.
    cmd_->setFocusPolicy(Qt::NoFocus);
    // Set before textChanged is connected, so this first text raises no Change.
    txt_->setText(QStringLiteral("ctlTextLookup"));
    txt_->setCursorPosition(0);
    setMinimumSize(Twips::ToPixels(ButtonWidth + MinimumWidthBeyondButton), Twips::ToPixels(MinimumHeight));
    // Focus given to the control as a whole lands in the text box.
    setFocusProxy(txt_);

    router_ = new KeyRouter(txt_, [this](int &key) { emit KeyPress(key); });
    connect(txt_, &QLineEdit::textChanged, this, &ctlTextLookup::Change);
    connect(cmd_, &QPushButton::clicked, this, &ctlTextLookup::ButtonClick);
    // Must follow the sizing of the button and the border, since Arrange works from their current
    // sizes.
    Arrange();
}

QString ctlTextLookup::Text() const { return txt_->text(); }

void ctlTextLookup::SetText(const QString &text)
{
    // Setting equal text would still move the caret to the end and drop the selection.
    if (text != txt_->text())
        txt_->setText(text);
}

bool ctlTextLookup::TextEnabled() const { return txt_->isEnabled(); }
void ctlTextLookup::SetTextEnabled(bool enabled) { txt_->setEnabled(enabled); }
bool ctlTextLookup::ButtonEnabled() const { return cmd_->isEnabled(); }
void ctlTextLookup::SetButtonEnabled(bool enabled) { cmd_->setEnabled(enabled); }
bool ctlTextLookup::Locked() const { return txt_->isReadOnly(); }
void ctlTextLookup::SetLocked(bool locked) { txt_->setReadOnly(locked); }
QString ctlTextLookup::Caption() const { return cmd_->text(); }
void ctlTextLookup::SetCaption(const QString &caption) { cmd_->setText(caption); }

void ctlTextLookup::SetAppearance(int appearance)
{
    appearance_ = appearance;
    // Zero draws the text box flat; other values give it a frame.
    txt_->setFrame(appearance != 0);
}

QColor ctlTextLookup::BackColor() const { return txt_->palette().color(QPalette::Base); }

void ctlTextLookup::SetBackColor(const QColor &color)
{
    QPalette palette = txt_->palette();
    palette.setColor(QPalette::Base, color);
    txt_->setPalette(palette);
}

QColor ctlTextLookup::ForeColor() const { return txt_->palette().color(QPalette::Text); }

void ctlTextLookup::SetForeColor(const QColor &color)
{
    QPalette palette = txt_->palette();
    palette.setColor(QPalette::Text, color);
    txt_->setPalette(palette);
}

// The line edit's own ceiling of 32767 reads back as 0, which SetMaxLength in turn takes as no
// limit.
int ctlTextLookup::MaxLength() const { return txt_->maxLength() >= NoLimit ? 0 : txt_->maxLength(); }
void ctlTextLookup::SetMaxLength(int length) { txt_->setMaxLength(length <= 0 ? NoLimit : length); }
QFont ctlTextLookup::Font() const { return txt_->font(); }
void ctlTextLookup::SetFont(const QFont &font) { txt_->setFont(font); }

int ctlTextLookup::SelStart() const
{
    // Without a selection selectionStart is -1, so the caret stands in for it.
    return txt_->hasSelectedText() ? txt_->selectionStart() : txt_->cursorPosition();
}

// Moving the caret clears the selection, so a caller sets SelStart first and SelLength after it.
void ctlTextLookup::SetSelStart(int start) { txt_->setCursorPosition(start); }
int ctlTextLookup::SelLength() const { return txt_->selectionLength(); }

void ctlTextLookup::SetSelLength(int length)
{
    // Read before the selection changes. From start 3, a length of 4 selects positions 3 to 6;
    // zero or less only clears the selection.
    const int start = SelStart();
    if (length <= 0)
        txt_->setCursorPosition(start);
    else
        txt_->setSelection(start, length);
}

// Goes through the router, as typed keys do, and not straight into the text box.
void ctlTextLookup::TypeText(const QString &text) { router_->TypeText(text); }

void ctlTextLookup::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

// Worked in twips for a control 1000 wide: the border starts at 1000 - 195 - 60 = 745, and the
// text box is 745 + 15 = 760 wide.
void ctlTextLookup::Arrange()
{
    // The minimum size is kept by minimumSize; the border image keeps its own
    // size at the top right, and the text box takes the rest and the full height.
    const int borderLeft = width() - cmd_->width() - Twips::ToPixels(2 * BorderInset);
    imgBorder_->move(borderLeft, 0);
    const int inset = Twips::ToPixels(BorderInset);
    // Taking both insets off the border gives back the button's own size, 255 - 60 = 195 twips
    // wide, so repeated calls do not make the button shrink or grow.
    cmd_->setGeometry(imgBorder_->x() + inset, imgBorder_->y() + inset, imgBorder_->width() - 2 * inset,
                      imgBorder_->height() - 2 * inset);
    // In a control narrower than the border the sum can fall below zero; the text box then gets no
    // width.
    txt_->setGeometry(0, 0, qMax(0, borderLeft + Twips::ToPixels(TextOverlap)), height());
}

void ctlTextLookup::KeepLines(bool keep) { router_->KeepLines(keep); }
