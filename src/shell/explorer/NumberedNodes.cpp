/*
 * Keeps tree nodes under positive numbers in blocks made on demand: a number's upper bits pick the
 * block, its lower bits the slot. Find remembers the last block it met, so a run of near numbers
 * skips the map. A block is freed once its used count reaches zero.
 */
#include "shell/explorer/NumberedNodes.h"

NumberedNodes::Block *NumberedNodes::Find(std::int32_t index) const
{
    if (lastBlock_ && lastIndex_ == index)
        return lastBlock_;
    const auto found = blocks_.find(index);
    if (found == blocks_.end())
        return nullptr;
    lastIndex_ = index;
    lastBlock_ = found->second.get();
    return lastBlock_;
}

QTreeWidgetItem *NumberedNodes::Value(std::int32_t number) const
{
    if (number <= 0)
        return nullptr;
    const Block *block = Find(number >> Bits);
    return block ? block->nodes[number & Mask] : nullptr;
}

void NumberedNodes::Insert(std::int32_t number, QTreeWidgetItem *node)
{
    if (number <= 0 || !node)
        return;
    const std::int32_t index = number >> Bits;
    Block *block = Find(index);
    if (!block) {
        block = blocks_.emplace(index, std::make_unique<Block>()).first->second.get();
        lastIndex_ = index;
        lastBlock_ = block;
    }
    QTreeWidgetItem *&slot = block->nodes[number & Mask];
    // Replacing a node leaves both counts alone, as they count filled slots.
    if (!slot) {
        ++block->used;
        ++size_;
    }
    slot = node;
}

void NumberedNodes::Remove(std::int32_t number)
{
    if (number <= 0)
        return;
    const std::int32_t index = number >> Bits;
    Block *block = Find(index);
    if (!block)
        return;
    QTreeWidgetItem *&slot = block->nodes[number & Mask];
    if (!slot)
        return;
    slot = nullptr;
    --size_;
    if (--block->used > 0)
        return;
    // Must come before the erase, which frees the block: Find would otherwise return a dangling
    // pointer for this index.
    if (lastBlock_ == block)
        lastBlock_ = nullptr;
    blocks_.erase(index);
}

void NumberedNodes::Clear()
{
    blocks_.clear();
    lastBlock_ = nullptr;
    size_ = 0;
}
