#pragma once
// RFC 4180 text: quoted fields with separators, quotes and line breaks inside; comma or
// semicolon, whichever the header row uses more. Read one row at a time, in one pass over the
// bytes (UTF-8 or Windows-1252: the characters that shape a row are the same in both).
#include "Encoding.h"
#include "FormatError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

namespace interchange {

class CsvReader {
public:
    // tick is called every 64 KiB or so.
    CsvReader(QByteArrayView text, TextEncoding encoding, Tick tick = {});
    QChar separator() const { return m_separator; }
    // The next row that is not wholly empty (the header first) and the line it begins on; false
    // at the end. FormatError on binary data, an unclosed quote, or a row whose field count
    // differs from the header's.
    bool next(QStringList &row, int &line);
    qint64 position() const { return m_pos; }

private:
    QString field(QByteArrayView bytes) const { return decodeText(bytes, m_encoding); }

    QByteArrayView m_text;
    TextEncoding m_encoding;
    QChar m_separator;
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_rows = 0;
    qsizetype m_columns = -1; // the header's
    QByteArray m_quoted;      // a quoted field's bytes, its doubled quotes made single
    Tick m_tick;
    qsizetype m_nextTick = 0;
};

// One row, CRLF at the end; a field is quoted when it holds the separator, a quote or a line break.
void appendCsvRow(QByteArray &out, const QStringList &fields, QChar separator = QLatin1Char(','));

} // namespace interchange
