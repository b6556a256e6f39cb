#include "shell/explorer/ItemPool.h"

#include <algorithm>

namespace {
constexpr std::size_t Alignment = alignof(std::max_align_t);
}

ItemPool::ItemPool(std::size_t size)
    : blockSize_((std::max(size, sizeof(Free)) + Alignment - 1) / Alignment * Alignment)
{
}

// The block after the one handed out is fetched into the cache meanwhile:
// the caller fills its object before it asks again, and a run of objects
// then never waits for memory.
void ItemPool::Prefetch(const void *block) const
{
    if (!block)
        return;
    constexpr std::size_t Line = 64;
    const auto *bytes = static_cast<const std::byte *>(block);
    for (std::size_t offset = 0; offset < blockSize_; offset += Line)
        __builtin_prefetch(bytes + offset, 1);
}

void *ItemPool::Take()
{
    if (free_) {
        void *block = free_;
        free_ = free_->next;
        Prefetch(free_);
        return block;
    }
    if (next_ == end_) {
        slabs_.push_back(std::make_unique_for_overwrite<std::byte[]>(blockSize_ * SlabBlocks));
        next_ = slabs_.back().get();
        end_ = next_ + blockSize_ * SlabBlocks;
    }
    void *block = next_;
    next_ += blockSize_;
    if (next_ != end_)
        Prefetch(next_);
    return block;
}

void ItemPool::Give(void *block) noexcept
{
    if (!block)
        return;
    auto *freed = static_cast<Free *>(block);
    freed->next = free_;
    free_ = freed;
}
