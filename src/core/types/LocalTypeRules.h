#pragma once

#include <QString>
#include <QStringList>

// What a local data type's attribute string (KX_LOCDT.ATTRIBUTES) imposes on
// a field of that type: the defaults of length, precision, scale and format,
// which of them the user may change, and within which bounds. The field
// record pane and the fields grid read the same string by slightly
// different rules, hence two entry points over one reader.
//
// The reader never fails: a setting whose value is no decimal whole number
// within 32 bits, or a computed value beyond 32 bits, is noted in Problems
// and replaced by a safe value (see the entry points), so a catalog row from
// outside can never stop a pane. The caller decides whether to tell the user.
class LocalTypeRules {
public:
    // One of length, precision and scale.
    struct Value {
        int Default = 0;
        int Min = 0;
        int Max = 0;
        bool Editable = false;
        // The range label of the record pane: "(1 to 254)" or "(4 - Fixed)".
        // Empty in the grid's rules, which show no labels.
        QString Label;
    };

    Value Length;
    Value Precision;
    Value Scale;
    QString Format;
    // The format box and its builder button (record pane), the format
    // column's editor (grid).
    bool FormatEditable = false;
    // One sentence per unreadable or overflowing setting; empty when the
    // attribute string read cleanly.
    QStringList Problems;

    // The rules as the field record pane applies them to its boxes, spinners
    // and labels. The spinners stay enabled whatever Editable says.
    static LocalTypeRules ForRecord(const QString &attributes);

    // The rules as the fields grid applies them to a row. Differences from
    // ForRecord: a type that is neither BINARY nor PACKED with a default
    // precision gets its length as precision; a BINARY type whose second item
    // is STRING keeps precision editable; no labels.
    static LocalTypeRules ForGrid(const QString &attributes);

    // Whether the type stores packed decimals; then its precision follows the
    // length (PackedPrecision) whenever the length changes.
    static bool IsPacked(const QString &attributes);

    // A packed field of that many bytes: precision 2 x length, bounds 2 x
    // length to 2 x length + 1, with its range label.
    static Value PackedPrecision(int length);

    // The label beside a spinner: "(min to max)", or "(value - Fixed)".
    static QString RangeLabel(int min, int max);
    static QString FixedLabel(int value);

    // Digits of the largest value a binary integer of so many bytes holds;
    // 0 outside 1 to 8 bytes.
    static int IntegerDigits(int bytes, bool isUnsigned);

private:
    enum class Variant { Record, Grid };
    static LocalTypeRules Read(const QString &attributes, Variant variant);
};
