#include "core/interchange/CatalogTextReader.h"

#include "core/dao/DriverText.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

RuntimeError AccessError(const QString &what)
{
    return RuntimeError(ProgramError::PathFileAccessError, QStringLiteral("Path/File access error: ") + what);
}

// A byte-order mark opening the file marks the file; it is no text of it.
QByteArray WithoutByteOrderMark(const QByteArray &bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
}

}

CatalogTextReader::CatalogTextReader(const QByteArray &bytes) : text_(DriverText::Decode(WithoutByteOrderMark(bytes))) {}

CatalogTextReader CatalogTextReader::FromDevice(QIODevice &device)
{
    if (!device.isReadable())
        throw AccessError(device.errorString());
    return CatalogTextReader(device.readAll());
}

// Opened without waiting, so that a FIFO chosen by mistake cannot hold the
// program in its open, and refused unless it is a regular file: a FIFO, a
// device or a directory is no catalog file.
CatalogTextReader CatalogTextReader::FromFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw AccessError(path);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw AccessError(path + QStringLiteral(" is not a regular file"));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw AccessError(path);
    }
    return FromDevice(file);
}

bool CatalogTextReader::NextPhysical(qsizetype &begin, qsizetype &end)
{
    const qsizetype size = text_.size();
    if (pos_ >= size)
        return false;
    begin = pos_;
    qsizetype i = pos_;
    while (i < size && text_[i] != QLatin1Char('\r') && text_[i] != QLatin1Char('\n'))
        ++i;
    end = i;
    if (i < size)
        i += text_[i] == QLatin1Char('\r') && i + 1 < size && text_[i + 1] == QLatin1Char('\n') ? 2 : 1;
    pos_ = i;
    ++physical_;
    return true;
}

bool CatalogTextReader::NextLine(Line &line)
{
    qsizetype begin = 0;
    qsizetype end = 0;
    if (!NextPhysical(begin, end))
        return false;
    line.lineNo = physical_;
    line.begin = begin;
    // A line that ends inside a quoted value goes on over its line end, which
    // stays part of the value.
    qsizetype moreBegin = 0;
    qsizetype open = 0;
    while (end < pos_ && CatalogText::EndsInsideQuotes(QStringView(text_).mid(begin, end - begin), open) &&
           NextPhysical(moreBegin, end)) {
    }
    line.size = end - begin;
    return true;
}

bool CatalogTextReader::Next(int &lineNo, QString &text)
{
    Line line;
    if (!NextLine(line))
        return false;
    lineNo = line.lineNo;
    text = Text(line).toString();
    return true;
}

bool CatalogTextReader::NextRecord(CatalogText::Record &record)
{
    int lineNo = 0;
    QString text;
    while (Next(lineNo, text)) {
        if (!text.isEmpty()) {
            record = CatalogText::ParseLine(lineNo, text);
            return true;
        }
    }
    return false;
}

int CatalogTextReader::CountLines() const
{
    CatalogTextReader copy = *this;
    copy.pos_ = 0;
    copy.physical_ = 0;
    int count = 0;
    Line line;
    while (copy.NextLine(line))
        ++count;
    return count;
}
