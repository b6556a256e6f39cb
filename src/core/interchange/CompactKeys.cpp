#include "core/interchange/CompactKeys.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>

namespace {

// A key's length stands before its bytes in 7-bit groups, low group first:
// names are short, so nearly every length takes one byte.
qsizetype WriteLength(char *out, qsizetype length)
{
    qsizetype written = 0;
    do {
        unsigned char byte = length & 0x7F;
        length >>= 7;
        if (length != 0)
            byte |= 0x80;
        out[written++] = static_cast<char>(byte);
    } while (length != 0);
    return written;
}

qsizetype ReadLength(const char *in, qsizetype &length)
{
    length = 0;
    qsizetype read = 0;
    int shift = 0;
    for (;;) {
        const auto byte = static_cast<unsigned char>(in[read++]);
        length |= qsizetype(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return read;
        shift += 7;
    }
}

std::uint64_t Tag(std::size_t hash) { return std::uint64_t(hash) >> 40 << 40; }

}

std::size_t CompactKeys::SeededHash(QByteArrayView key) { return qHash(key, QHashSeed::globalSeed()); }

void CompactKeys::Clear()
{
    blocks_.clear();
    used_ = 0;
    slots_.clear();
    count_ = 0;
}

qsizetype CompactKeys::Bytes() const
{
    qsizetype bytes = static_cast<qsizetype>(slots_.capacity() * sizeof(std::uint64_t));
    for (const Block &block : blocks_)
        bytes += block.size;
    return bytes;
}

QByteArrayView CompactKeys::KeyAt(std::uint64_t place) const
{
    const std::uint64_t at = (place & PlaceMask) - 1;
    const char *block = blocks_[at >> OffsetBits].bytes.get() + (at & (LargestBlock - 1));
    qsizetype length = 0;
    const qsizetype skipped = ReadLength(block, length);
    return QByteArrayView(block + skipped, length);
}

std::size_t CompactKeys::SlotOf(QByteArrayView key, std::size_t hash) const
{
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t tag = Tag(hash);
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = slots_[slot];
        if (entry == 0 || ((entry & ~PlaceMask) == (tag & ~PlaceMask) && KeyAt(entry) == key))
            return slot;
    }
}

bool CompactKeys::Contains(QByteArrayView key) const
{
    if (slots_.empty())
        return false;
    return slots_[SlotOf(key, hash_(key))] != 0;
}

bool CompactKeys::Insert(QByteArrayView key)
{
    // At most three slots in four are taken, so that a search ends soon.
    if ((count_ + 1) * 4 > static_cast<qsizetype>(slots_.size()) * 3)
        Grow();
    const std::size_t hash = hash_(key);
    const std::size_t slot = SlotOf(key, hash);
    if (slots_[slot] != 0)
        return false;
    slots_[slot] = Tag(hash) | Store(key);
    ++count_;
    return true;
}

std::uint64_t CompactKeys::Store(QByteArrayView key)
{
    char length[10];
    const qsizetype lengthSize = WriteLength(length, key.size());
    const qsizetype size = lengthSize + key.size();
    // A key never runs from one block into the next: a new block is taken,
    // twice the last one's size up to a megabyte, or the key's own size for
    // a name longer than that, which the checks refuse anyway.
    if (blocks_.empty() || used_ + size > blocks_.back().size) {
        const qsizetype grown = blocks_.empty() ? FirstBlock : std::min(2 * blocks_.back().size, LargestBlock);
        const qsizetype blockSize = std::max(grown, size);
        blocks_.push_back({std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(blockSize)), blockSize});
        used_ = 0;
    }
    char *out = blocks_.back().bytes.get() + used_;
    std::memcpy(out, length, static_cast<std::size_t>(lengthSize));
    if (!key.isEmpty())
        std::memcpy(out + lengthSize, key.data(), static_cast<std::size_t>(key.size()));
    const std::uint64_t place = (std::uint64_t(blocks_.size() - 1) << OffsetBits) + static_cast<std::uint64_t>(used_) + 1;
    used_ += size;
    return place;
}

void CompactKeys::Grow()
{
    std::vector<std::uint64_t> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (const std::uint64_t entry : old) {
        if (entry == 0)
            continue;
        std::size_t slot = hash_(KeyAt(entry)) & mask;
        while (slots_[slot] != 0)
            slot = (slot + 1) & mask;
        slots_[slot] = entry;
    }
}
