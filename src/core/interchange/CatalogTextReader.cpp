#include "core/interchange/CatalogTextReader.h"

#include "core/dao/DriverText.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"

#include <QByteArrayView>
#include <QFile>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

RuntimeError AccessError(const QString &what)
{
    return RuntimeError(ProgramError::PathFileAccessError, QStringLiteral("Path/File access error: ") + what);
}

// A byte-order mark opening the file marks the file; it is no text of it.
QByteArrayView WithoutByteOrderMark(const QByteArray &bytes)
{
    const QByteArrayView view(bytes);
    return view.startsWith("\xEF\xBB\xBF") ? view.sliced(3) : view;
}

// The length of the run of ASCII bytes at the start of bytes, eight bytes
// looked at together.
qsizetype AsciiRun(const unsigned char *bytes, qsizetype length)
{
    constexpr quint64 HighBits = 0x8080808080808080ULL;
    qsizetype i = 0;
    for (; i + 8 <= length; i += 8) {
        quint64 word = 0;
        std::memcpy(&word, bytes + i, sizeof word);
        if (word & HighBits)
            break;
    }
    while (i < length && bytes[i] < 0x80)
        ++i;
    return i;
}

// The text as DriverText::Decode gives it, checked and decoded in one pass
// over the bytes: a file is megabytes of nearly nothing but ASCII, whose
// runs are widened whole. A byte outside well-formed UTF-8 is carried as
// U+DC00 + byte.
QString Decoded(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype length = bytes.size();
    QString text;
    // No sequence gives more UTF-16 units than it has bytes.
    text.reserve(length);
    qsizetype i = 0;
    while (i < length) {
        const qsizetype run = AsciiRun(data + i, length - i);
        if (run > 0) {
            text.append(QLatin1StringView(bytes.data() + i, run));
            i += run;
            continue;
        }
        char32_t code = 0;
        const int sequence = DriverText::DecodeSequence(data + i, length - i, code);
        if (sequence == 0) {
            text.append(DriverText::Carried(data[i]));
            ++i;
        } else if (code >= 0x10000) {
            const QChar pair[2] = {QChar(QChar::highSurrogate(code)), QChar(QChar::lowSurrogate(code))};
            text.append(pair, 2);
            i += sequence;
        } else {
            text.append(QChar(char16_t(code)));
            i += sequence;
        }
    }
    return text;
}

}

CatalogTextReader::CatalogTextReader(const QByteArray &bytes) : text_(Decoded(WithoutByteOrderMark(bytes))) {}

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
    end = LineEndBefore(pos_, size);
    pos_ = end;
    if (pos_ < size)
        pos_ += text_.at(pos_) == QLatin1Char('\r') && pos_ + 1 < size && text_.at(pos_ + 1) == QLatin1Char('\n') ? 2 : 1;
    ++physical_;
    return true;
}

qsizetype CatalogTextReader::LineEndBefore(qsizetype from, qsizetype limit) const
{
    const char16_t *chars = reinterpret_cast<const char16_t *>(text_.constData());
    qsizetype i = from;
    // Four characters are looked at together while none of them is a
    // control character up to CR, as nearly none is.
    constexpr quint64 Ones = 0x0001000100010001ULL;
    constexpr quint64 HighBits = 0x8000800080008000ULL;
    for (; i + 4 <= limit; i += 4) {
        quint64 units = 0;
        std::memcpy(&units, chars + i, sizeof units);
        if ((units - Ones * (u'\r' + 1)) & ~units & HighBits)
            break;
    }
    while (i < limit && (chars[i] > u'\r' || (chars[i] != u'\r' && chars[i] != u'\n')))
        ++i;
    return i;
}

void CatalogTextReader::SkipLinesBefore(qsizetype limit, qsizetype &end)
{
    const qsizetype size = text_.size();
    for (;;) {
        const qsizetype lineEnd = LineEndBefore(pos_, limit);
        if (lineEnd >= limit)
            return;
        end = lineEnd;
        pos_ = lineEnd + (text_.at(lineEnd) == QLatin1Char('\r') && lineEnd + 1 < size &&
                                  text_.at(lineEnd + 1) == QLatin1Char('\n')
                              ? 2
                              : 1);
        ++physical_;
    }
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
    // stays part of the value. Only a quote can close the value: the file
    // lines before the next one are part of it whatever they hold, and are
    // passed without a look at their values.
    qsizetype moreBegin = 0;
    qsizetype open = 0;
    while (end < pos_ && CatalogText::EndsInsideQuotes(QStringView(text_).mid(begin, end - begin), open)) {
        const qsizetype quote = text_.indexOf(QLatin1Char('"'), pos_);
        SkipLinesBefore(quote < 0 ? text_.size() : quote, end);
        open = pos_ - begin;
        if (!NextPhysical(moreBegin, end))
            break;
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
    copy.Rewind();
    int count = 0;
    Line line;
    while (copy.NextLine(line))
        ++count;
    return count;
}
