#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Storage for many objects of one size that come and go in runs, such as the
// nodes of a tree level. They are cut one after another from large slabs,
// and a freed one is the next one handed out, so that the objects of one run
// lie side by side in memory: walking them all, as a tree view's layout does
// with every shown node, then reads memory in order instead of missing the
// processor's caches at every object. Slabs are kept for later runs.
//
// For the program's one thread; an object larger than the pool's size is
// not for this pool.
class ItemPool {
public:
    explicit ItemPool(std::size_t size);
    ItemPool(const ItemPool &) = delete;
    ItemPool &operator=(const ItemPool &) = delete;

    void *Take();
    void Give(void *block) noexcept;
    std::size_t Size() const { return blockSize_; }

private:
    struct Free {
        Free *next;
    };
    static constexpr std::size_t SlabBlocks = 1024;

    void Prefetch(const void *block) const;

    std::size_t blockSize_;
    std::vector<std::unique_ptr<std::byte[]>> slabs_;
    Free *free_ = nullptr;
    std::byte *next_ = nullptr;
    std::byte *end_ = nullptr;
};
