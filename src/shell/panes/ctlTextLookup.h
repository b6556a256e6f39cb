#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

class QFrame;
class QLineEdit;
class QPushButton;
class KeyRouter;

// A text box with a small push button at its right end, for a value that is
// either typed or worked out on request. The grid panes use it as an in-cell
// editor; the control holds no catalog logic. Text is its default (user)
// property, so hosts read and set every cell editor alike.
class ctlTextLookup : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText NOTIFY Change USER true)
public:
    explicit ctlTextLookup(QWidget *parent = nullptr);

    QString Text() const;
    // Raises Change only when the text differs from the current one.
    void SetText(const QString &text);
    bool TextEnabled() const;
    void SetTextEnabled(bool enabled);
    bool ButtonEnabled() const;
    void SetButtonEnabled(bool enabled);
    bool Locked() const;
    void SetLocked(bool locked);
    QString Caption() const;
    void SetCaption(const QString &caption);
    // 0 flat, 1 three-dimensional.
    int Appearance() const { return appearance_; }
    void SetAppearance(int appearance);
    QColor BackColor() const;
    void SetBackColor(const QColor &color);
    QColor ForeColor() const;
    void SetForeColor(const QColor &color);
    // 0 means no limit.
    int MaxLength() const;
    void SetMaxLength(int length);
    QFont Font() const;
    void SetFont(const QFont &font);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);

    // The box the text is typed into.
    const QLineEdit *TextBox() const { return txt_; }
    // Puts text in at the caret as typing it would, each character through KeyPress.
    void TypeText(const QString &text);
    // The text holds lines: what is pasted, dropped or composed keeps its
    // tabs and line breaks, though the box shows one line.
    void KeepLines(bool keep);

signals:
    void ButtonClick();
    void Change();
    // A key with a character code (control keys included) about to reach the
    // text box; a handler may replace it, or refuse it by setting it to 0.
    void KeyPress(int &keyAscii);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Arrange();

    QLineEdit *txt_;
    QPushButton *cmd_;
    QFrame *imgBorder_;
    KeyRouter *router_;
    int appearance_ = 1;
};
