/*
 * Reads CSV text row by row and writes single rows back. The separator is settled once from the
 * header, then each next() call carries on from the byte position, line and row count that the
 * reader keeps between calls. The first row fixes the number of columns, and a later row that
 * differs ends the reading with a FormatError, as do binary data, an unclosed quote and a text
 * without rows. Writing keeps no state and quotes a field only where reading it back requires
 * that.
 */
#include "Csv.h"

#include "FormatError.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstring>

namespace interchange {

namespace {
// 64 KiB, the least distance between two progress calls.
constexpr qsizetype kTickBytes = qsizetype(64) << 10;

// The header row decides: the separator it uses more often outside quotes.
QChar detectSeparator(QByteArrayView text)
{
    // A tie goes to the comma, so a header of one column reads as comma-separated. In Name;"Last,
    // First";City the quoted comma is not counted and the semicolon wins 2 to 0.
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (const char c : text) {
        // A doubled quote flips this twice and so changes nothing.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
    }
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}
} // namespace

CsvReader::CsvReader(QByteArrayView text, TextEncoding encoding, Tick tick)
    : m_text(text), m_encoding(encoding), m_separator(detectSeparator(text)), m_tick(std::move(tick))
{
}

bool CsvReader::next(QStringList &row, int &line)
{
    const qsizetype n = m_text.size();
    if (m_rows == 0 && m_pos == 0 && m_text.contains('\0'))
        throw FormatError(QCoreApplication::translate("Csv", "The file holds binary data: it is not a CSV file."));
    const char *d = m_text.data();
    const char sep = char(m_separator.unicode());
    while (m_pos < n) {
        // Looked at between rows, so a row longer than the interval delays the next call until it
        // ends.
        if (m_tick && m_pos >= m_nextTick) {
            m_nextTick = m_pos + kTickBytes;
            m_tick(m_pos);
        }
        row.clear();
        line = m_line;
        qsizetype start = m_pos;
        bool quoted = false; // the field began with a quote: its text is in m_quoted
        const auto endField = [&] {
            row << (quoted ? field(m_quoted) : field(m_text.sliced(start, m_pos - start)));
            quoted = false;
        };
        while (m_pos < n) {
            const char c = d[m_pos];
            // A quote opens a quoted field only as its first byte; in 5" pipe it is plain text.
            if (c == '"' && !quoted && m_pos == start) {
                quoted = true;
                m_quoted.resize(0);
                const int quoteLine = m_line;
                ++m_pos;
                for (;;) {
                    const auto *q = static_cast<const char *>(std::memchr(d + m_pos, '"', size_t(n - m_pos)));
                    if (!q)
                        throw FormatError(
                            QCoreApplication::translate("Csv", "The quote that opens on line %1 is never closed.")
                                .arg(quoteLine));
                    const qsizetype at = q - d;
                    // Line breaks inside quotes move m_line on, while line keeps the row's first
                    // line for messages.
                    m_line += int(std::count(d + m_pos, q, '\n'));
                    m_quoted.append(d + m_pos, at - m_pos);
                    // Two quotes stand for one and the field goes on: "a""b" reads as a"b.
                    if (at + 1 < n && d[at + 1] == '"') {
                        m_quoted += '"';
                        m_pos = at + 2;
                    } else {
                        m_pos = at + 1;
                        break;
                    }
                }
            } else if (c == sep) {
                endField();
                start = ++m_pos;
            } else if (c == '\r' || c == '\n') {
                endField();
                // CR LF is one line end, not two.
                m_pos += c == '\r' && m_pos + 1 < n && d[m_pos + 1] == '\n' ? 2 : 1;
                ++m_line;
                break;
            } else {
                if (quoted) // text after the closing quote belongs to the field
                    m_quoted += c;
                ++m_pos;
            }
            // Ends the last field of a text without a final line break. After "a," the row already
            // holds a field, so the empty second one is added too.
            if (m_pos == n && (quoted || m_pos > start || !row.isEmpty()))
                endField();
        }
        // Skipped before the count, so the row number in messages leaves empty lines out.
        if (row.isEmpty() || (row.size() == 1 && row.first().isEmpty()))
            continue; // a wholly empty line
        ++m_rows;
        if (m_rows == 1)
            m_columns = row.size();
        else if (row.size() != m_columns)
            throw FormatError(
                QCoreApplication::translate("Csv", "Row %1 (line %2) has %3 fields; the header row has %4.")
                    .arg(m_rows)
                    .arg(line)
                    .arg(row.size())
                    .arg(m_columns));
        return true;
    }
    // A text with a header alone gives one row and then false, not this error.
    if (m_rows == 0)
        throw FormatError(QCoreApplication::translate("Csv", "The file is empty: a CSV file needs a header row."));
    return false;
}

void appendCsvRow(QByteArray &out, const QStringList &fields, QChar separator)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += char(separator.unicode());
        const QString &f = fields.at(i);
        if (f.contains(separator) || f.contains(QLatin1Char('"')) || f.contains(QLatin1Char('\n'))
            || f.contains(QLatin1Char('\r'))) {
            QString q = f;
            // Inner quotes are doubled, as next() expects: say "hi" becomes "say ""hi""".
            q.replace(QLatin1Char('"'), QLatin1String("\"\""));
            out += '"';
            out += q.toUtf8();
            out += '"';
        } else {
            out += f.toUtf8();
        }
    }
    out += "\r\n";
}

} // namespace interchange
