/*
 * Builds a tree of the values' characters, links each node to the longest proper suffix of its
 * path that is also in the tree, then runs a text through it one UTF-16 unit at a time. Search
 * changes no member, so one object can serve many texts.
 */
#include "core/errors/SecretSearch.h"

#include <QSet>

SecretSearch::SecretSearch(const QStringList &values)
{
    nodes_.append(Node());
    QList<QList<int>> children{QList<int>()};
    QSet<QString> seen;
    for (const QString &value : values) {
        if (value.isEmpty() || seen.contains(value))
            continue;
        seen.insert(value);
        int node = 0;
        for (const QChar c : value) {
            const auto edge = edges_.constFind(Key(node, c.unicode()));
            if (edge != edges_.cend()) {
                node = *edge;
                continue;
            }
            const int child = int(nodes_.size());
            nodes_.append(Node());
            children.append(QList<int>());
            children[node].append(child);
            edges_.insert(Key(node, c.unicode()), child);
            node = child;
        }
        nodes_[node].length = value.size();
    }
    // Breadth first, so that a node's fail link is known before its
    // children's are worked out.
    QHash<int, char16_t> label;
    for (auto edge = edges_.cbegin(); edge != edges_.cend(); ++edge)
        label.insert(edge.value(), char16_t(edge.key() & 0xFFFF));
    // The root's children keep their defaults, fail 0 and shorter -1, as no shorter suffix exists
    // for them.
    QList<int> queue = children[0];
    for (qsizetype at = 0; at < queue.size(); ++at) {
        const int node = queue[at];
        for (const int child : std::as_const(children[node])) {
            const char16_t c = label.value(child);
            int fail = nodes_[node].fail;
            while (fail != 0 && !edges_.contains(Key(fail, c)))
                fail = nodes_[fail].fail;
            const int target = edges_.value(Key(fail, c), 0);
            nodes_[child].fail = target != child ? target : 0;
            const Node &down = nodes_[nodes_[child].fail];
            // With "abc", "bc" and "c", the end of "abc" points to that of "bc", and that one to
            // "c".
            nodes_[child].shorter = down.length > 0 ? nodes_[child].fail : down.shorter;
            queue.append(child);
        }
    }
}

int SecretSearch::Next(int node, char16_t c) const
{
    for (;;) {
        const auto edge = edges_.constFind(Key(node, c));
        if (edge != edges_.cend())
            return *edge;
        if (node == 0)
            return 0;
        // Each fail link leads to a shorter path, so the loop ends at the root at the latest.
        node = nodes_[node].fail;
    }
}

void SecretSearch::Search(const QString &text, const Takes &takes, const Found &found) const
{
    if (IsEmpty())
        return;
    int node = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        node = Next(node, text.at(i).unicode());
        const qsizetype end = i + 1;
        // Goes from the longest value ending here to shorter ones until the caller takes one: with
        // "a-bc" and "bc" in "xa-bc", a refusal of 1 to 5 leads to the offer of 3 to 5.
        for (int ending = nodes_[node].length > 0 ? node : nodes_[node].shorter; ending > 0;
             ending = nodes_[ending].shorter) {
            const qsizetype start = end - nodes_[ending].length;
            if (takes(start, end)) {
                found(start, end);
                break;
            }
        }
    }
}
