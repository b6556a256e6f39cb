#pragma once

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A set of byte strings held as compactly as a set that must answer exactly
// can be: every key's bytes stand one after the other in large blocks,
// behind their length, and an open table of 8-byte slots finds them. The
// keys a catalog text file defines are kept this way for the whole of a
// check, where a hash of strings spent several times their bytes on each.
class CompactKeys {
public:
    // The hash that places a key: seeded per run by default, as QHash is,
    // so that no file can be made to fill one run of slots. A test gives
    // its own to make keys meet.
    using Hash = std::size_t (*)(QByteArrayView key);
    static std::size_t SeededHash(QByteArrayView key);
    explicit CompactKeys(Hash hash = SeededHash) : hash_(hash) {}

    // Adds the key; false when it was there already.
    bool Insert(QByteArrayView key);
    bool Contains(QByteArrayView key) const;
    qsizetype Count() const { return count_; }
    void Clear();
    // The bytes the set holds, its blocks and its table.
    qsizetype Bytes() const;

private:
    // Blocks grow from a few kilobytes to a megabyte, so that a set of a
    // few keys stays small.
    static constexpr qsizetype FirstBlock = qsizetype(4) << 10;
    static constexpr int OffsetBits = 20;
    static constexpr qsizetype LargestBlock = qsizetype(1) << OffsetBits;
    // A slot holds the key's place, its block and its offset there, counted
    // from 1 (0 is an empty slot), in its low 40 bits and the high bits of
    // its hash above them, so that most slots of other keys are passed
    // without a look at their bytes.
    static constexpr int PlaceBits = 40;
    static constexpr std::uint64_t PlaceMask = (std::uint64_t(1) << PlaceBits) - 1;

    // The slot where key stands or would stand.
    std::size_t SlotOf(QByteArrayView key, std::size_t hash) const;
    QByteArrayView KeyAt(std::uint64_t place) const;
    std::uint64_t Store(QByteArrayView key);
    void Grow();

    struct Block {
        std::unique_ptr<char[]> bytes;
        qsizetype size = 0;
    };
    Hash hash_;
    std::vector<Block> blocks_;
    qsizetype used_ = 0; // bytes used of the last block
    std::vector<std::uint64_t> slots_;
    qsizetype count_ = 0;
};
