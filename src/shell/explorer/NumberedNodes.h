#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

class QTreeWidgetItem;

// Nodes filed under the numbers of their keys ("K" + n). The numbers the
// registry hands out rise one by one, and a level's placeholders are filed
// and dropped together: neighbouring numbers share a block of slots, so that
// a run of them is filed and dropped in a few blocks instead of one search
// of a large table per node. A block goes with its last node.
class NumberedNodes {
public:
    // The node of a number (above 0), or nullptr.
    QTreeWidgetItem *Value(std::int32_t number) const;
    void Insert(std::int32_t number, QTreeWidgetItem *node);
    void Remove(std::int32_t number);
    void Clear();
    std::size_t Size() const { return size_; }

    template <typename Visit>
    void ForEach(Visit &&visit) const
    {
        for (const auto &[index, block] : blocks_)
            for (QTreeWidgetItem *node : block->nodes)
                if (node)
                    visit(node);
    }

private:
    static constexpr int Bits = 6;
    static constexpr std::int32_t Mask = (1 << Bits) - 1;
    struct Block {
        std::array<QTreeWidgetItem *, 1 << Bits> nodes{};
        int used = 0;
    };

    Block *Find(std::int32_t index) const;

    std::unordered_map<std::int32_t, std::unique_ptr<Block>> blocks_;
    // The block met last: runs of numbers meet the same one again.
    mutable std::int32_t lastIndex_ = -1;
    mutable Block *lastBlock_ = nullptr;
    std::size_t size_ = 0;
};
