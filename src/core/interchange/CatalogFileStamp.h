#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// What the first reading of a catalog file found of it: its size and
// modification time as it was opened, and a digest of each block of its
// bytes as they were read. The checks read the file a batch at a time and
// the import reads it again; the second reading compares what it opens and
// every block it reads with this, so that the lines imported are the lines
// checked, byte for byte.
class CatalogFileStamp {
public:
    // The blocks the file is read and stamped in.
    static constexpr qsizetype BlockSize = qsizetype(256) * 1024;

    // Why a file read again is not the file stamped.
    enum class Change { None, Size, Time, Content, Unreadable };

    // The first reading.
    void Opened(qint64 size, qint64 modified);
    void Stamp(QByteArrayView block);

    // The second reading: what was opened, and the block at index.
    Change CompareOpened(qint64 size, qint64 modified) const;
    bool SameBlock(qsizetype index, QByteArrayView block) const;
    // Whether index blocks are all the file had.
    bool WholeAt(qsizetype index, qint64 bytes) const { return index == digests_.size() && bytes == bytes_; }

    // The reason as the window gives it: "the file's size has changed ...".
    static QString Reason(Change change);

private:
    static QByteArray Digest(QByteArrayView block);

    qint64 size_ = -1;
    qint64 modified_ = -1;
    qint64 bytes_ = 0;
    QList<QByteArray> digests_;
};
