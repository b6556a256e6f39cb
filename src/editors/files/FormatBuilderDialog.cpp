/*
 * Puts together a date or time format by button clicks and hands it back to a caller as a string.
 * GetFormatFor picks the kind from a type name and passes on to GetFormat, which begins, runs and
 * reads one modal dialog. The text itself lives in builder_; a click changes it there and Show
 * copies it to the two labels. Begin must come before the window runs, and Result is read after it
 * closes.
 */
#include "editors/files/FormatBuilderDialog.h"

#include "core/errors/CallStack.h"
#include "core/modDatabase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FormatBuilderDialog::FormatBuilderDialog(FormatBuilder::Kind kind, QWidget *parent, FormatBuilder::Clock clock)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      builder_(kind, std::move(clock))
{
    setObjectName(kind == FormatBuilder::Kind::Date ? QStringLiteral("frmDateFormat") : QStringLiteral("frmTimeFormat"));
    setWindowTitle(FormatBuilder::Caption(kind));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *texts = new QGridLayout;
    const auto framed = [this](const QString &name) {
        auto *label = new QLabel(this);
        label->setObjectName(name);
        label->setFrameShape(QFrame::Box);
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(220);
        return label;
    };
    lblFormat_ = framed(QStringLiteral("lblFormat"));
    lblExample_ = framed(QStringLiteral("lblExample"));
    texts->addWidget(new QLabel(QStringLiteral("Format:"), this), 0, 0);
    texts->addWidget(lblFormat_, 0, 1);
    auto *cmdDelete = new QPushButton(QStringLiteral("<-"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    texts->addWidget(cmdDelete, 0, 2);
    texts->addWidget(new QLabel(QStringLiteral("Example:"), this), 1, 0);
    texts->addWidget(lblExample_, 1, 1);
    layout->addLayout(texts);
    layout->addWidget(new QLabel(QStringLiteral(" Components: "), this));

    auto *components = new QHBoxLayout;
    auto *separators = new QGridLayout;
    // Components and separators share one numbering: the index is the button's place in buttons_
    // and that of its text in appended_, so both lists must grow together. With three components,
    // the first separator would be cmdComp(3).
    const auto addButton = [this](const FormatBuilder::Button &spec) {
        auto *button = new QPushButton(spec.Caption, this);
        const int index = int(buttons_.size());
        button->setObjectName(QStringLiteral("cmdComp(%1)").arg(index));
        button->setToolTip(spec.ToolTip);
        // Push buttons in a dialog are auto-default in Qt and take Enter while focused; with that
        // turned off here, Enter stays with OK.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, index] { cmdComp_Click(index); });
        buttons_.append(button);
        appended_.append(spec.Text);
        return button;
    };
    for (const FormatBuilder::Button &spec : FormatBuilder::Components(kind))
        components->addWidget(addButton(spec));
    int column = 0;
    for (const FormatBuilder::Button &spec : FormatBuilder::Separators()) {
        // Five separators to a row: the seventh, with column at 6, lands in row 1, column 1.
        separators->addWidget(addButton(spec), column / 5, column % 5);
        ++column;
    }
    layout->addLayout(components);
    layout->addLayout(separators);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    actions->addWidget(cmdCancel);
    actions->addWidget(cmdOK);
    layout->addLayout(actions);

    connect(cmdDelete, &QPushButton::clicked, this, &FormatBuilderDialog::cmdDelete_Click);
    connect(cmdOK, &QPushButton::clicked, this, &FormatBuilderDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FormatBuilderDialog::cmdCancel_Click);
}

QString FormatBuilderDialog::GetFormat(FormatBuilder::Kind kind, const QString &format, QWidget *parent, int limit)
{
    ProcedureScope scope(kind == FormatBuilder::Kind::Date ? QStringLiteral("frmDateFormat.GetFormat")
                                                           : QStringLiteral("frmTimeFormat.GetFormat"));
    FormatBuilderDialog dialog(kind, parent);
    dialog.Begin(format, limit);
    dialog.exec();
    return dialog.Result();
}

std::optional<QString> FormatBuilderDialog::GetFormatFor(const QString &localType, const QString &format,
                                                         QWidget *parent,
                                                         const std::optional<Recordset::Column> &formatColumn)
{
    std::optional<FormatBuilder::Kind> kind;
    // DATE is tested first, so a name holding both words, such as DATETIME, gets the date builder.
    // The match is case-sensitive.
    if (localType.contains(QLatin1String("DATE")))
        kind = FormatBuilder::Kind::Date;
    else if (localType.contains(QLatin1String("TIME")))
        kind = FormatBuilder::Kind::Time;
    // An empty optional tells the caller that no window was shown, whereas Cancel gives back the
    // format it passed in.
    if (!kind)
        return std::nullopt;
    // The built text is the builder's own, separators and all, which no key
    // types into the box; the column's size is what it has to meet.
    const int limit = formatColumn ? modDatabase::FieldMaxLen(*formatColumn) : FormatBuilder::MaxLength;
    return GetFormat(*kind, format, parent, limit);
}

void FormatBuilderDialog::Begin(const QString &format, int limit)
{
    // Clears an OK left from an earlier run, so closing by the frame counts as Cancel on a reused
    // dialog too.
    accepted_ = false;
    builder_.Begin(format, limit);
    Show();
}

// Closing the window by its frame counts as Cancel in both builders.
QString FormatBuilderDialog::Result() const { return builder_.Result(accepted_); }

void FormatBuilderDialog::cmdComp_Click(int index)
{
    // The slot is public and takes any number, so one without a button is ignored.
    if (index < 0 || index >= appended_.size())
        return;
    builder_.Append(appended_.at(index));
    Show();
}

void FormatBuilderDialog::cmdDelete_Click()
{
    builder_.DeleteLast();
    Show();
}

void FormatBuilderDialog::cmdOK_Click()
{
    // Result goes by this flag, not by the code exec returns, so both buttons set it before the
    // window closes.
    accepted_ = true;
    accept();
}

void FormatBuilderDialog::cmdCancel_Click()
{
    accepted_ = false;
    reject();
}

// Refreshes the two labels; it does not open the window. The example is worked out anew at each
// call, so it stands still between clicks.
void FormatBuilderDialog::Show()
{
    lblFormat_->setText(builder_.Format());
    lblExample_->setText(builder_.Example());
    lblExample_->repaint();
}
