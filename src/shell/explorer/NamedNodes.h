#pragma once

#include <cstddef>
#include <vector>

class QTreeWidgetItem;

// Nodes filed under the hashes of their keys, in one array of hash and node
// pairs searched from the hash's place onwards. A probe reads the hashes of
// neighbouring pairs from one stretch of memory and reaches a node only when
// the hash is its own; removal names the node and its hash, and reads no
// node at all. A large tree's keys do not fit the processor's caches, and a
// table that kept its keys apart from its places would fetch two or three
// far-off lines for every key filed or dropped.
//
// The caller owns the keys: it hands over each key's hash and says,
// for a node met under the same hash, whether its key is the one sought.
class NamedNodes {
public:
    // The node whose key the test accepts among those under hash, or nullptr.
    template <typename IsKeyOf>
    QTreeWidgetItem *Value(std::size_t hash, IsKeyOf &&isKeyOf) const
    {
        if (size_ == 0)
            return nullptr;
        for (std::size_t place = hash & mask_;; place = (place + 1) & mask_) {
            const Entry &entry = entries_[place];
            if (!entry.node)
                return nullptr;
            if (entry.hash == hash && isKeyOf(entry.node))
                return entry.node;
        }
    }

    // A free place for a new key under hash, or Taken when a node has it
    // (by the test). The place stays free, and the table unchanged, until
    // Put fills it; nothing else may be filed or dropped meanwhile.
    static constexpr std::size_t Taken = static_cast<std::size_t>(-1);
    template <typename IsKeyOf>
    std::size_t Claim(std::size_t hash, IsKeyOf &&isKeyOf)
    {
        if ((size_ + 1) * 2 > entries_.size())
            Grow();
        for (std::size_t place = hash & mask_;; place = (place + 1) & mask_) {
            const Entry &entry = entries_[place];
            if (!entry.node)
                return place;
            if (entry.hash == hash && isKeyOf(entry.node))
                return Taken;
        }
    }
    void Put(std::size_t place, std::size_t hash, QTreeWidgetItem *node);

    // Drops node, filed under hash; nothing when it is not there.
    void Remove(std::size_t hash, const QTreeWidgetItem *node);
    void Clear();
    std::size_t Size() const { return size_; }
    // Asks the processor for the place of hash ahead of its use.
    void Prefetch(std::size_t hash) const
    {
        if (!entries_.empty())
            __builtin_prefetch(&entries_[hash & mask_]);
    }

    template <typename Visit>
    void ForEach(Visit &&visit) const
    {
        for (const Entry &entry : entries_)
            if (entry.node)
                visit(entry.node);
    }

private:
    struct Entry {
        std::size_t hash = 0;
        QTreeWidgetItem *node = nullptr;
    };

    void Grow();

    std::vector<Entry> entries_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};
