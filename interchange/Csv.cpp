#include "Csv.h"

#include "FormatError.h"

namespace interchange {

namespace {
// The header row decides: the separator it uses more often outside quotes.
QChar detectSeparator(const QString &text)
{
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}
} // namespace

CsvTable readCsv(const QByteArray &input)
{
    if (input.contains('\0'))
        throw FormatError(QStringLiteral("The file holds binary data: it is not a CSV file."));
    QString text = QString::fromUtf8(input);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    CsvTable table;
    table.separator = detectSeparator(text);
    const QChar sep = table.separator;
    QStringList row;
    QString field;
    bool quoted = false;      // inside a quoted field
    bool wasQuoted = false;   // the field began with a quote
    int line = 1, rowLine = 1, quoteLine = 0;
    auto endRow = [&] {
        row << field;
        field.clear();
        wasQuoted = false;
        const bool empty = row.size() == 1 && row.first().isEmpty();
        if (!empty) {
            table.rows.push_back(row);
            table.lines.push_back(rowLine);
        }
        row.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
            quoteLine = line;
        } else if (c == sep) {
            row << field;
            field.clear();
            wasQuoted = false;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRow();
            ++line;
            rowLine = line;
        } else {
            field += c;
        }
    }
    if (quoted)
        throw FormatError(QStringLiteral("The quote that opens on line %1 is never closed.").arg(quoteLine));
    if (!field.isEmpty() || !row.isEmpty())
        endRow();
    if (table.rows.empty())
        throw FormatError(QStringLiteral("The file is empty: a CSV file needs a header row."));
    const qsizetype columns = table.rows.front().size();
    for (size_t r = 1; r < table.rows.size(); ++r)
        if (table.rows[r].size() != columns)
            throw FormatError(QStringLiteral("Row %1 (line %2) has %3 fields; the header row has %4.")
                                  .arg(r + 1)
                                  .arg(table.lines[r])
                                  .arg(table.rows[r].size())
                                  .arg(columns));
    return table;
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
