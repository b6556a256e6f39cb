#pragma once

#include <QString>
#include <vector>

// A text and the stretches of it to hide, gathered from every reading of it
// before any of them changes it, so that no reading loses what another one
// has already hidden. Stretches that overlap are hidden as one.
class MaskedText {
public:
    explicit MaskedText(const QString &text) : text_(text) {}

    // [start, end) shown as replacement; an empty stretch is passed over.
    void Hide(qsizetype start, qsizetype end, const QString &replacement);
    // The text with every stretch hidden. Where a stretch lies within
    // another, the outer one's replacement stands; where stretches overlap
    // otherwise, their union shows the plain mask.
    QString Masked() const;

private:
    struct Stretch {
        qsizetype start;
        qsizetype end;
        QString replacement;
    };

    const QString &text_;
    std::vector<Stretch> stretches_;
};
