#pragma once
// RFC 4180 text: quoted fields with separators, quotes and line breaks inside; UTF-8 with or
// without BOM; comma or semicolon, whichever the header row uses.
#include <QByteArray>
#include <QStringList>
#include <vector>

namespace interchange {

struct CsvTable {
    QChar separator = QLatin1Char(',');
    std::vector<QStringList> rows; // the header first; lines that are wholly empty are left out
    std::vector<int> lines;        // where each row begins, from 1
};

// FormatError on binary data, an unclosed quote, or a row whose field count differs from the header's.
CsvTable readCsv(const QByteArray &data);

// One row, CRLF at the end; a field is quoted when it holds the separator, a quote or a line break.
void appendCsvRow(QByteArray &out, const QStringList &fields, QChar separator = QLatin1Char(','));

} // namespace interchange
