#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Finds many values in a text in one pass, however many there are: an
// automaton of the values (Aho-Corasick), built once per search. At each
// place of the text, the longest value that ends there and that the caller
// takes is reported; a shorter one ending at the same place lies inside it.
class SecretSearch {
public:
    // Repeats and empty values are dropped.
    explicit SecretSearch(const QStringList &values);

    bool IsEmpty() const { return nodes_.size() == 1; }

    // Whether a value found from start to end counts.
    using Takes = std::function<bool(qsizetype start, qsizetype end)>;
    using Found = std::function<void(qsizetype start, qsizetype end)>;
    void Search(const QString &text, const Takes &takes, const Found &found) const;

private:
    struct Node {
        int fail = 0;
        // The longest value ending at this node, or 0.
        qsizetype length = 0;
        // The next node down the fail links that ends a value, or -1.
        int shorter = -1;
    };

    int Next(int node, char16_t c) const;
    static quint64 Key(int node, char16_t c) { return (quint64(quint32(node)) << 16) | c; }

    QList<Node> nodes_;
    QHash<quint64, int> edges_;
};
