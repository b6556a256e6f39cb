#include "core/interchange/CatalogTextReader.h"

#include "core/dao/RuntimeError.h"
#include "core/errors/ProgramErrors.h"

#include <QFile>
#include <QStringDecoder>

namespace {


RuntimeError AccessError(const QString &what)
{
    return RuntimeError(ProgramError::PathFileAccessError, QStringLiteral("Path/File access error: ") + what);
}

// Files from desktops whose code page is Windows-1252 hold single bytes:
// Latin-1 except for the printable characters at 0x80 to 0x9F.
QString DecodeWindows1252(const QByteArray &bytes)
{
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = byte >= 0x80 && byte < 0xA0 ? QChar(high[byte - 0x80]) : QChar(byte);
    }
    return text;
}

QString Decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeWindows1252(bytes);
}

}

CatalogTextReader::CatalogTextReader(const QByteArray &bytes) : text_(Decode(bytes)) {}

CatalogTextReader CatalogTextReader::FromDevice(QIODevice &device)
{
    if (!device.isReadable())
        throw AccessError(device.errorString());
    return CatalogTextReader(device.readAll());
}

CatalogTextReader CatalogTextReader::FromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AccessError(path);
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
    while (end < pos_ && CatalogText::EndsInsideQuotes(QStringView(text_).mid(begin, end - begin)) &&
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
