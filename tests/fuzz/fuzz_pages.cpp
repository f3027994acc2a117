// libFuzzer target over the page reader that Repair runs on a damaged database file: any bytes
// must end in a result, with each table's rows in rowid order and each rowid once.
#include "store/PageSalvage.h"

#include <QByteArray>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    // Most inputs get a header of 512-byte pages in UTF-8 in front, so that the pages behind it
    // are read; a seed that is a database already keeps its own.
    if (!file.startsWith("SQLite format 3")) {
        QByteArray header(100, '\0');
        std::memcpy(header.data(), "SQLite format 3", 16);
        header[16] = 2; // 512-byte pages
        header[59] = 1; // UTF-8
        file.prepend(header);
    }
    const store::PageSalvage found = store::salvagePages(file);
    for (const store::SalvagedTable &table : found.tables)
        for (size_t i = 1; i < table.rows.size(); ++i)
            if (table.rows[i - 1].rowid >= table.rows[i].rowid)
                std::abort();
    return 0;
}
