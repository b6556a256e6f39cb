#pragma once

#include "core/dao/Recordset.h"
#include "core/types/FormatBuilder.h"

#include <QDialog>
#include <QList>
#include <optional>

class QLabel;
class QPushButton;

// The date or time format builder: component and separator buttons append
// to the format text, the delete button takes the last component back, and
// the example shows the text applied to the current moment. The builder's
// logic is FormatBuilder; this is its window.
class FormatBuilderDialog : public QDialog {
    Q_OBJECT
public:
    explicit FormatBuilderDialog(FormatBuilder::Kind kind, QWidget *parent = nullptr,
                                 FormatBuilder::Clock clock = {});

    // Shows the builder modally over parent, starting from format; the built
    // text after OK, format itself otherwise. The buttons build no text
    // longer than limit, the size of the column the text is for.
    static QString GetFormat(FormatBuilder::Kind kind, const QString &format, QWidget *parent,
                             int limit = FormatBuilder::MaxLength);

    // The builder a field of the local type uses, its date builder for a
    // type whose name holds DATE, its time builder for one that holds TIME,
    // shown as GetFormat shows it, with the limit of the field's FORMAT
    // column (the size it describes); nullopt for a type of neither kind.
    static std::optional<QString> GetFormatFor(const QString &localType, const QString &format, QWidget *parent,
                                               const std::optional<Recordset::Column> &formatColumn);

    // Starts afresh from format without showing the window.
    void Begin(const QString &format, int limit = FormatBuilder::MaxLength);
    // What the caller stores once the window has closed.
    QString Result() const;

    QLabel *lblFormat() const { return lblFormat_; }
    QLabel *lblExample() const { return lblExample_; }
    QPushButton *cmdComp(int index) const { return buttons_.value(index); }
    int ComponentCount() const { return int(buttons_.size()); }

public slots:
    void cmdComp_Click(int index);
    void cmdDelete_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void Show();

    FormatBuilder builder_;
    bool accepted_ = false;
    QLabel *lblFormat_;
    QLabel *lblExample_;
    QList<QPushButton *> buttons_;
    QList<QString> appended_;
};
