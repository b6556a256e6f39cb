#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>

// The FORMAT text of a DATE or TIME field, built from component and
// separator buttons, with its example on the current date or time. The date
// and time builders are twins: they differ only in their components and
// tokens. This is the dialogs' state without their widgets.
class FormatBuilder {
public:
    enum class Kind { Date, Time };

    // A button: its caption, the text it appends, its tool tip.
    struct Button {
        QString Caption;
        QString Text;
        QString ToolTip;
    };

    using Clock = std::function<QDateTime()>;

    // The longest format text the buttons build.
    static constexpr int MaxLength = 254;

    // Without a clock the example uses the current date and time; without a
    // locale the month names come from the default locale.
    explicit FormatBuilder(Kind kind, Clock clock = {}, const QLocale &locale = QLocale());

    Kind kind() const { return kind_; }

    // "Date Format" or "Time Format".
    static QString Caption(Kind kind);
    static QList<Button> Components(Kind kind);
    static QList<Button> Separators();
    // The tokens of the kind, in the order in which they are tried.
    static QStringList Tokens(Kind kind);

    // Starts afresh from the field's current FORMAT text; nothing of an
    // earlier call carries over. The buttons build no text longer than
    // limit characters (counted as a column's size counts them), nor than
    // MaxLength: the caller gives the size of the column the text goes to.
    void Begin(const QString &format, int limit = MaxLength);

    // Appends a component or separator. Refused, leaving the text as it was,
    // when the text would grow beyond the limit.
    bool Append(const QString &text);

    // Takes back the last component: a whole token, else one letter with
    // the marks written after it.
    // False when the text was already empty.
    bool DeleteLast();

    QString Format() const { return format_; }
    QString Example() const { return example_; }

    // What the caller stores: the built text when the user accepted with OK,
    // the text given to Begin otherwise (Cancel or the window closed).
    QString Result(bool accepted) const { return accepted ? format_ : original_; }

    // The format applied to a moment: each token replaced by its value,
    // every other character kept.
    static QString MakeExample(Kind kind, const QString &format, const QDateTime &moment,
                               const QLocale &locale = QLocale());

private:
    void Refresh();

    Kind kind_;
    Clock clock_;
    QLocale locale_;
    int limit_ = MaxLength;
    QString original_;
    QString format_;
    QString example_;
};
