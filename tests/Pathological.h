/*
 * Builds synthetic vCard and CSV texts in memory from a requested byte count. A caller walks the
 * table from files(), calls an entry's make(size), and gives the same entry and size to
 * ordinaryFor() for the plain text to compare it with. Except for the nested cards, the texts come
 * from filled(), which repeats a small piece between a fixed head and tail. Nothing random goes
 * in, so the same size gives the same bytes again.
 */
#pragma once
// Contacts files made to be hard on a reader: each holds what some exporter, a damaged file or an
// attacker could write, at any size asked for, beside an ordinary file of the same size and
// format. The interchange tests time them as ratios; the benchmark adds time and peak memory.
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace pathological {

struct File {
    const char *name;
    const char *fileName; // its ending says the format
    std::function<QByteArray(qsizetype size)> make;
};

// Repeats a piece until the text is about size bytes long, with a head before and a tail after.
inline QByteArray filled(const QByteArray &head, const std::function<QByteArray(int i)> &piece, const QByteArray &tail,
                         qsizetype size)
{
    QByteArray out = head;
    out.reserve(size + 1024);
    // The tail is counted beforehand, so the result reaches size and passes it by less than one
    // piece. When head and tail alone fill size, no piece is added. A piece must never be empty,
    // or the loop would not end.
    for (int i = 0; out.size() + tail.size() < size; ++i)
        out += piece(i);
    return out + tail;
}

// Cards as phones and mail programs write them: name, company, address, e-mail, a note, three numbers.
inline QByteArray ordinaryVCards(qsizetype size)
{
    return filled(
        QByteArray(),
        [](int i) {
            const QByteArray n = QByteArray::number(i);
            // The remainder keeps the last four digits within 1000 to 9999: card 8999 gets 9999,
            // 1000 and 1001, so the three numbers in a card differ.
            return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:urn:uuid:" + n + "\r\nFN:Given" + n + " Family" + n
                + "\r\nN:Family" + n + ";Given" + n + ";;;\r\nORG:Firm " + n + "\r\nADR:;;" + n
                + " Main St;Boston;MA;02110;\r\nEMAIL:p" + n
                + "@example.com\r\nNOTE:met in 1999\\, at work\r\n"
                  "TEL;TYPE=WORK:+1-617-555-"
                + QByteArray::number(1000 + i % 9000) + ";ext=12\r\nTEL;TYPE=CELL:(617) 555-"
                + QByteArray::number(1000 + (i + 1) % 9000) + "\r\nTEL;TYPE=HOME:617.555."
                + QByteArray::number(1000 + (i + 2) % 9000) + "\r\nEND:VCARD\r\n";
        },
        QByteArray(), size);
}

// Rows as the program's own export writes them.
inline QByteArray ordinaryCsv(qsizetype size)
{
    // The row must keep the header's 17 columns: the empty fields stand for Address2, Car, Fax,
    // Pager and Other. Company and Comment hold commas and are therefore quoted.
    return filled(
        "LastName,FirstName,Company,Address1,Address2,City,State,Zip,EMailAddress,Comment,Business,Car,Cellular,Fax,"
        "Home,Pager,Other\r\n",
        [](int i) {
            const QByteArray n = QByteArray::number(i);
            return "Family" + n + ",Given" + n + ",\"Firm, " + n + "\"," + n + " Main St,,Boston,MA,02110,p" + n
                + "@example.com,\"met in 1999, at work\",(617) 555-" + QByteArray::number(1000 + i % 9000)
                + " x12,,(617) 555-" + QByteArray::number(1000 + (i + 1) % 9000) + ",,\"(617) 555-"
                + QByteArray::number(1000 + (i + 2) % 9000) + "; evenings\",,\r\n";
        },
        QByteArray(), size);
}

inline QByteArray ordinaryFor(const File &file, qsizetype size)
{
    // The match is case-sensitive, and any other ending gets vCards.
    return QByteArray(file.fileName).endsWith(".csv") ? ordinaryCsv(size) : ordinaryVCards(size);
}

inline const std::vector<File> &files()
{
    // An open card: whatever is built on it must add end itself. Being static, both pieces can be
    // used by the lambdas below without a capture, also after files() has returned.
    static const QByteArray card("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Ann;;;\r\n");
    static const QByteArray end("END:VCARD\r\n");
    static const std::vector<File> all = {
        {"QUOTED-PRINTABLE value with soft breaks", "qp.vcf",
         [](qsizetype size) {
             // Each piece ends in a soft break, so the tail starts with a line break of its own;
             // without it the last soft break would pull END:VCARD into the note.
             return filled(
                 card + "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:",
                 [](int) { return QByteArray("=C3=A9t=C3=A9 ").repeated(6) + "=\r\n"; }, "\r\n" + end, size);
         }},
        {"one value folded on many lines", "folded.vcf",
         [](qsizetype size) {
             // The blank after each line break marks a continuation line. The tail's line break
             // ends the last one, which would otherwise take in END:VCARD.
             return filled(
                 card + "NOTE:", [](int) { return QByteArray("folded text ").repeated(6) + "\r\n "; }, "\r\n" + end,
                 size);
         }},
        {"long TEL values", "longtel.vcf",
         [](qsizetype size) {
             return filled(
                 card, [](int) { return "TEL:" + QByteArray("6175550100").repeated(50) + "\r\n"; }, end, size);
         }},
        {"one card with many numbers", "numbers.vcf",
         [](qsizetype size) {
             return filled(
                 card, [](int i) { return "TEL:617" + QByteArray::number(1000000 + i) + "\r\n"; }, end, size);
         }},
        {"grouped numbers with labels", "labels.vcf",
         [](qsizetype size) {
             return filled(
                 card,
                 [](int i) {
                     // A group name of its own ties each label to its number, so a reader has as
                     // many groups to match as there are numbers.
                     const QByteArray n = QByteArray::number(i);
                     return "item" + n + ".TEL:617" + QByteArray::number(1000000 + i) + "\r\nitem" + n
                         + ".X-ABLabel:Label " + n + "\r\n";
                 },
                 end, size);
         }},
        {"one TEL with many parameters", "params.vcf",
         [](qsizetype size) {
             return filled(
                 card + "TEL", [](int) { return QByteArray(";TYPE=X-a"); }, ":6175550100\r\n" + end, size);
         }},
        {"a name of many components", "components.vcf",
         [](qsizetype size) {
             return filled(
                 card + "ORG:Acme", [](int) { return QByteArray(";Unit;").repeated(8); }, "\r\n" + end, size);
         }},
        {"cards nested in a card", "nested.vcf",
         [](qsizetype size) {
             // Built without filled() because BEGIN and END must balance. A level takes 24 bytes,
             // and dividing by 26 leaves the text somewhat short: size 26000 gives 1000 levels and
             // 24051 bytes with the outer card.
             const qsizetype depth = size / 26;
             return card + QByteArray("BEGIN:VCARD\r\n").repeated(depth) + QByteArray("END:VCARD\r\n").repeated(depth)
                 + end;
         }},
        {"empty cards", "empty.vcf",
         [](qsizetype size) {
             return filled(
                 QByteArray(), [](int) { return QByteArray("BEGIN:VCARD\r\nEND:VCARD\r\n"); }, QByteArray(), size);
         }},
        {"numbers that are no numbers", "letters.vcf",
         [](qsizetype size) {
             return filled(
                 card, [](int) { return QByteArray("TEL:1-800-FLOWERS\r\n"); }, end, size);
         }},
        {"a large photo", "photo.vcf",
         [](qsizetype size) {
             return filled(
                 card + "PHOTO;ENCODING=BASE64;TYPE=JPEG:",
                 [](int) { return QByteArray("/9j/4AAQSkZJRgABAQEASABIAAD").repeated(2) + "\r\n "; },
                 "AA==\r\n\r\n" + end, size);
         }},
        {"a value that is not UTF-8", "latin.vcf",
         [](qsizetype size) {
             // E9 opens a three-byte sequence in UTF-8 but a space follows, and 93 and 94 cannot
             // start a character, so decoding as UTF-8 fails in every piece.
             return filled(
                 card + "NOTE:", [](int) { return QByteArray("caf\xE9 \x93quoted\x94 "); }, "\r\n" + end, size);
         }},
        {"a header of many Google phone columns", "columns.csv",
         [](qsizetype size) {
             QByteArray header = "Name";
             QByteArray row = "Ann Lee";
             // The width is fixed, not scaled by size: 20001 columns, with a header of about 368
             // kB. A smaller size therefore gives the header and no rows; beyond it, each row adds
             // about 20 kB, nearly all of it commas.
             for (int i = 1; i <= 10000; ++i) {
                 header += ",Phone " + QByteArray::number(i) + " - Type,Phone " + QByteArray::number(i) + " - Value";
                 row += i == 1 ? ",Mobile,617-555-0100" : ",,";
             }
             return filled(
                 header + "\r\n", [&](int) { return row + "\r\n"; }, QByteArray(), size);
         }},
        {"a quoted field of doubled quotes", "quotes.csv",
         [](qsizetype size) {
             // A piece holds an even number of quotes, so the field opened in the head stays open
             // until the tail's single quote.
             return filled(
                 "Last Name,Notes\r\nLee,\"", [](int) { return QByteArray("\"\"").repeated(32); }, "\"\r\n", size);
         }},
        {"a Google cell of many values", "values.csv",
         [](qsizetype size) {
             return filled(
                 "Name,E-mail 1 - Type,E-mail 1 - Value\r\nAnn Lee,* Home,a@x.ie",
                 [](int i) { return " ::: p" + QByteArray::number(i) + "@y.example"; }, "\r\n", size);
         }},
        {"one long unquoted field", "long.csv",
         [](qsizetype size) {
             return filled(
                 "Last Name,Notes\r\nLee,", [](int) { return QByteArray("text text ").repeated(8); }, "\r\n", size);
         }},
        {"many short rows", "short.csv",
         [](qsizetype size) {
             // Only ten different names occur, so from row 10 on they repeat; a row takes 4 bytes.
             return filled(
                 "Last Name\r\n", [](int i) { return "L" + QByteArray::number(i % 10) + "\r\n"; }, QByteArray(), size);
         }},
    };
    return all;
}

} // namespace pathological
