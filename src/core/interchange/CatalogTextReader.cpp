#include "core/interchange/CatalogTextReader.h"

#include "core/dao/DriverText.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"

#include <QByteArrayView>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

RuntimeError AccessError(const QString &what)
{
    return RuntimeError(ProgramError::PathFileAccessError, QStringLiteral("Path/File access error: ") + what);
}

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

// A byte-order mark opening the file marks the file; it is no text of it.
QByteArrayView WithoutByteOrderMark(QByteArrayView view)
{
    return view.startsWith(ByteOrderMark) ? view.sliced(3) : view;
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
// over the bytes and appended to text: a file is megabytes of nearly
// nothing but ASCII, whose runs are widened whole. A byte outside
// well-formed UTF-8 is carried as U+DC00 + byte.
void AppendDecoded(QString &text, QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype length = bytes.size();
    // No sequence gives more UTF-16 units than it has bytes.
    text.reserve(text.size() + length);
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
}


// How many bytes at the end of bytes begin a sequence that the bytes after
// them may complete: they wait for the next block, so that a character cut
// by a block's end is decoded as it would be in one piece.
qsizetype OpenSequence(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if (byte < 0x80)
            return 0;
        if (byte >= 0xC0) {
            const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            return length > back ? back : 0;
        }
    }
    return 0;
}

qint64 ModifiedNs(const struct stat &status)
{
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

}

// The open file a reader reads, with what it has read of it.
struct CatalogTextReader::File {
    QString path;
    int fd = -1;
    CatalogFileStamp *stamp = nullptr;
    Stamping stamping = Stamping::Make;
    // Bytes read and not yet decoded: the start of a sequence cut by a
    // block's end, or the start of a byte-order mark.
    QByteArray waiting;
    bool first = true;
    qsizetype blocks = 0;
    qint64 bytes = 0;

    ~File()
    {
        if (fd >= 0)
            ::close(fd);
    }

    // Reads one block, or what is left of the file; empty at its end.
    QByteArray ReadBlock() const
    {
        QByteArray block(CatalogFileStamp::BlockSize, Qt::Uninitialized);
        qsizetype filled = 0;
        while (filled < block.size()) {
            const ssize_t got = ::read(fd, block.data() + filled, static_cast<size_t>(block.size() - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw AccessError(path);
            if (got == 0)
                break;
            filled += got;
        }
        block.truncate(filled);
        return block;
    }
};

CatalogTextReader::CatalogTextReader() = default;
CatalogTextReader::CatalogTextReader(CatalogTextReader &&) noexcept = default;
CatalogTextReader &CatalogTextReader::operator=(CatalogTextReader &&) noexcept = default;
CatalogTextReader::~CatalogTextReader() = default;

CatalogTextReader::CatalogTextReader(const QByteArray &bytes) { AppendDecoded(text_, WithoutByteOrderMark(bytes)); }

CatalogTextReader CatalogTextReader::FromDevice(QIODevice &device)
{
    if (!device.isReadable())
        throw AccessError(device.errorString());
    return CatalogTextReader(device.readAll());
}

// Opened without waiting, so that a FIFO chosen by mistake cannot hold the
// program in its open, and refused unless it is a regular file: a FIFO, a
// device or a directory is no catalog file.
CatalogTextReader CatalogTextReader::FromFile(const QString &path, CatalogFileStamp *stamp, Stamping stamping)
{
    auto file = std::make_unique<File>();
    file->path = path;
    file->fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file->fd < 0)
        throw AccessError(path);
    struct stat status {};
    if (::fstat(file->fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw AccessError(path + QStringLiteral(" is not a regular file"));
    CatalogTextReader reader;
    if (stamp && stamping == Stamping::Make)
        stamp->Opened(status.st_size, ModifiedNs(status));
    else if (stamp)
        reader.changed_ = stamp->CompareOpened(status.st_size, ModifiedNs(status));
    file->stamp = stamp;
    file->stamping = stamping;
    reader.file_ = std::move(file);
    reader.atEnd_ = false;
    return reader;
}

void CatalogTextReader::Decode(QByteArrayView bytes, bool last)
{
    File &file = *file_;
    const QByteArray joined = file.waiting + bytes.toByteArray();
    file.waiting.clear();
    QByteArrayView view(joined);
    if (file.first) {
        // A mark is known for one only once its three bytes stand.
        if (!last && view.size() < 3 && QByteArrayView(ByteOrderMark).startsWith(view)) {
            file.waiting = joined;
            return;
        }
        file.first = false;
        view = WithoutByteOrderMark(view);
    }
    const qsizetype open = last ? 0 : OpenSequence(view);
    AppendDecoded(text_, view.first(view.size() - open));
    file.waiting = view.last(open).toByteArray();
}

bool CatalogTextReader::ReadMore(qsizetype keep, qsizetype bytes)
{
    if (atEnd_ || changed_ != CatalogFileStamp::Change::None)
        return false;
    // The lines before keep have been given and are let go.
    text_.remove(0, keep);
    pos_ -= keep;
    File &file = *file_;
    for (qsizetype read = 0; read < bytes;) {
        const QByteArray block = file.ReadBlock();
        if (file.stamp && file.stamping == Stamping::Compare) {
            // Nothing of a block is given before the whole block is known to
            // be the one the checks read.
            const bool same = block.isEmpty() ? file.stamp->WholeAt(file.blocks, file.bytes)
                                              : file.stamp->SameBlock(file.blocks, block);
            if (!same) {
                changed_ = CatalogFileStamp::Change::Content;
                return false;
            }
        } else if (file.stamp && !block.isEmpty()) {
            file.stamp->Stamp(block);
        }
        if (block.isEmpty()) {
            Decode({}, true);
            atEnd_ = true;
            return true;
        }
        ++file.blocks;
        file.bytes += block.size();
        read += block.size();
        Decode(block, false);
    }
    return true;
}

bool CatalogTextReader::NextPhysical(qsizetype &begin, qsizetype &end, bool &more)
{
    const qsizetype size = text_.size();
    more = false;
    if (pos_ >= size) {
        more = !atEnd_;
        return false;
    }
    begin = pos_;
    end = LineEndBefore(pos_, size);
    // A line that reaches the end of what is read may go on in what is not,
    // and a CR there may be followed by its LF.
    if (!atEnd_ && (end == size || (end + 1 == size && text_.at(end) == QLatin1Char('\r')))) {
        more = true;
        return false;
    }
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
        if (!LoneCarriageReturn(lineEnd))
            ++physical_;
    }
}

bool CatalogTextReader::LoneCarriageReturn(qsizetype at) const
{
    return text_.at(at) == QLatin1Char('\r') && (at + 1 == text_.size() || text_.at(at + 1) != QLatin1Char('\n'));
}

CatalogTextReader::Found CatalogTextReader::TryLine(Line &line)
{
    qsizetype begin = 0;
    qsizetype end = 0;
    bool more = false;
    if (!NextPhysical(begin, end, more))
        return more ? Found::More : Found::End;
    line.lineNo = physical_;
    line.begin = begin;
    line.size = end - begin;
    // A line that ends inside a quoted value goes on over its line end, which
    // stays part of the value, as the export writes a value that holds a
    // line break. Only a quote can close the value: the file lines before the
    // next one are part of it whatever they hold, and are passed without a
    // look at their values. A lone CR there is a character of the value, as
    // the export wrote it, and ends no file line: the lines after it keep the
    // numbers the file's own line ends give them.
    //
    // The line is joined only when the joined text reads whole by the
    // export's own quoting. Any other quote, or a value that nothing closes,
    // leaves the line alone: it was written by the format's own rule, which
    // escapes nothing (""N/A""), and the line after it is a line of its own.
    qsizetype resume = 0;
    if (CatalogText::ReadQuotes(QStringView(text_).mid(begin, end - begin), resume) != CatalogText::QuotedEnd::Open)
        return Found::Line;
    const qsizetype alone = pos_;
    const int aloneLineNo = physical_;
    const auto leaveAlone = [&] {
        pos_ = alone;
        physical_ = aloneLineNo;
        return Found::Line;
    };
    qsizetype moreBegin = 0;
    while (end < pos_) {
        if (LoneCarriageReturn(end))
            --physical_;
        const qsizetype quote = text_.indexOf(QLatin1Char('"'), pos_);
        if (quote < 0)
            return atEnd_ ? leaveAlone() : Found::More;
        SkipLinesBefore(quote, end);
        resume = pos_ - begin;
        if (!NextPhysical(moreBegin, end, more))
            return more ? Found::More : leaveAlone();
        switch (CatalogText::ReadQuotes(QStringView(text_).mid(begin, end - begin), resume)) {
        case CatalogText::QuotedEnd::Closed:
            line.size = end - begin;
            return Found::Line;
        case CatalogText::QuotedEnd::Stray: return leaveAlone();
        case CatalogText::QuotedEnd::Open: break;
        }
    }
    return leaveAlone();
}

bool CatalogTextReader::NextLine(Line &line)
{
    for (;;) {
        if (changed_ != CatalogFileStamp::Change::None)
            return false;
        const qsizetype start = pos_;
        const int physical = physical_;
        const Found found = TryLine(line);
        if (found != Found::More)
            return found == Found::Line;
        // The line is looked for again from its start once more of the file
        // stands: as much again as is held, so that a line of any length is
        // looked through a few times at most.
        const qsizetype held = text_.size() - start;
        pos_ = start;
        physical_ = physical;
        if (!ReadMore(start, std::max(held, CatalogFileStamp::BlockSize)))
            return false;
    }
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
    CatalogTextReader copy;
    if (file_)
        copy = FromFile(file_->path);
    else
        copy.text_ = text_;
    int count = 0;
    Line line;
    while (copy.NextLine(line))
        ++count;
    return count;
}

void CatalogTextReader::Rewind()
{
    pos_ = 0;
    physical_ = 0;
    if (file_)
        *this = FromFile(file_->path);
}
