#include "core/interchange/CatalogFileStamp.h"

#include <QCryptographicHash>

void CatalogFileStamp::Opened(qint64 size, qint64 modified)
{
    size_ = size;
    modified_ = modified;
    bytes_ = 0;
    digests_.clear();
}

void CatalogFileStamp::Stamp(QByteArrayView block)
{
    digests_ << Digest(block);
    bytes_ += block.size();
}

CatalogFileStamp::Change CatalogFileStamp::CompareOpened(qint64 size, qint64 modified) const
{
    // A file that grew or shrank while the checks read it is as changed as
    // one changed after them.
    if (size != size_ || size != bytes_)
        return Change::Size;
    if (modified != modified_)
        return Change::Time;
    return Change::None;
}

bool CatalogFileStamp::SameBlock(qsizetype index, QByteArrayView block) const
{
    return index < digests_.size() && digests_[index] == Digest(block);
}

QString CatalogFileStamp::Reason(Change change)
{
    switch (change) {
    case Change::None:
        break;
    case Change::Size:
        return QStringLiteral("the file's size has changed since it was validated");
    case Change::Time:
        return QStringLiteral("the file was saved again after it was validated");
    case Change::Content:
        return QStringLiteral("the file's content is not the content that was validated");
    case Change::Unreadable:
        return QStringLiteral("the file could not be read again");
    }
    return {};
}

// BLAKE2b: a cryptographic digest, several times as quick here as SHA-256,
// whose cost a large file would otherwise feel.
QByteArray CatalogFileStamp::Digest(QByteArrayView block)
{
    return QCryptographicHash::hash(block, QCryptographicHash::Blake2b_256);
}
