#include "shell/explorer/NamedNodes.h"

#include <algorithm>
#include <utility>

void NamedNodes::Put(std::size_t place, std::size_t hash, QTreeWidgetItem *node)
{
    entries_[place] = {hash, node};
    ++size_;
}

// The pairs after the dropped one that belong at or before its place move
// up into it, one gap at a time, so that no search stops early at a hole.
void NamedNodes::Remove(std::size_t hash, const QTreeWidgetItem *node)
{
    if (size_ == 0)
        return;
    std::size_t gap = hash & mask_;
    for (;; gap = (gap + 1) & mask_) {
        if (!entries_[gap].node)
            return;
        if (entries_[gap].node == node)
            break;
    }
    for (std::size_t next = (gap + 1) & mask_; entries_[next].node; next = (next + 1) & mask_) {
        const std::size_t home = entries_[next].hash & mask_;
        // Whether home lies cyclically outside (gap, next]: then the pair may
        // move back to the gap without passing its own place.
        const bool movable = gap <= next ? (home <= gap || home > next) : (home <= gap && home > next);
        if (movable) {
            entries_[gap] = entries_[next];
            gap = next;
        }
    }
    entries_[gap] = {};
    --size_;
}

void NamedNodes::Clear()
{
    entries_ = {};
    mask_ = 0;
    size_ = 0;
}

void NamedNodes::Grow()
{
    const std::size_t places = std::max<std::size_t>(16, entries_.size() * 2);
    const std::vector<Entry> old = std::exchange(entries_, std::vector<Entry>(places));
    mask_ = entries_.size() - 1;
    for (const Entry &entry : old) {
        if (!entry.node)
            continue;
        std::size_t place = entry.hash & mask_;
        while (entries_[place].node)
            place = (place + 1) & mask_;
        entries_[place] = entry;
    }
}
