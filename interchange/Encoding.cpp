/*
 * Brings a file's bytes to one of two forms the readers can take, and decodes single values from
 * them later. A byte order mark decides first and is stripped; wide text becomes UTF-8 here, so
 * the wide encodings go no further. Without a mark, the bytes stay untouched and only the encoding
 * beside them tells how decodeText must read them.
 */
#include "Encoding.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace interchange {

namespace {
// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; the five codes it leaves unassigned
// stand for themselves, as browsers read them.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The size is stored because two marks hold zero bytes: measured as a C string, the UTF-32 BE mark
// would have length 0 and match any file.
struct Mark {
    const char *bytes;
    qsizetype size;
    QStringConverter::Encoding encoding;
    const char *name;
};
// UTF-32 LE first: its mark begins with UTF-16 LE's.
const Mark kMarks[] = {
    {"\xFF\xFE\x00\x00", 4, QStringConverter::Utf32LE, "UTF-32"},
    {"\x00\x00\xFE\xFF", 4, QStringConverter::Utf32BE, "UTF-32"},
    {"\xFF\xFE", 2, QStringConverter::Utf16LE, "UTF-16"},
    {"\xFE\xFF", 2, QStringConverter::Utf16BE, "UTF-16"},
};

constexpr qsizetype kChunk = qsizetype(1) << 20;
} // namespace

QString valuesReadAsWindows1252()
{
    return QCoreApplication::translate(
        "Encoding", "Values that were not UTF-8 and named no character set were read as Windows-1252.");
}

QString fromWindows1252(QByteArrayView bytes)
{
    // Each byte gives exactly one UTF-16 unit, so the loop fills the whole string.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char c : bytes) {
        // Unsigned first, as a plain char may be negative from 0x80 up. 0x93 takes kHigh[19],
        // U+201C; 0xE9 stays U+00E9.
        const auto b = uchar(c);
        *out++ = b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b);
    }
    return text;
}

QString decodeText(QByteArrayView bytes, TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 ? QString::fromUtf8(bytes) : fromWindows1252(bytes);
}

PreparedText prepareText(QByteArray data, bool bytesOnly)
{
    PreparedText text;
    if (data.startsWith("\xEF\xBB\xBF")) {
        data.remove(0, 3);
        text.bytes = std::move(data);
        return text;
    }
    for (const Mark &mark : kMarks) {
        if (!data.startsWith(QByteArrayView(mark.bytes, mark.size)))
            continue;
        // Turned into UTF-8 a piece at a time: the wide text is never held twice.
        QStringDecoder decoder(mark.encoding);
        // Both converters outlive the loop, so a surrogate pair cut between two pieces is still
        // joined.
        QStringEncoder encoder(QStringEncoder::Utf8);
        for (qsizetype at = mark.size; at < data.size(); at += kChunk)
            text.bytes +=
                encoder.encode(decoder.decode(QByteArrayView(data).sliced(at, std::min(kChunk, data.size() - at))));
        text.said = QCoreApplication::translate("Encoding", "The file was read as %1, as its byte order mark says.")
                        .arg(QLatin1String(mark.name));
        return text;
    }
    // One invalid sequence turns the whole file to Windows-1252. With bytesOnly, encoding stays
    // Utf8 unchecked.
    if (!bytesOnly && !QByteArrayView(data).isValidUtf8()) {
        text.encoding = TextEncoding::Windows1252;
        text.said = QCoreApplication::translate("Encoding", "The file was read as Windows-1252, as it is not UTF-8.");
    }
    text.bytes = std::move(data);
    return text;
}

} // namespace interchange
