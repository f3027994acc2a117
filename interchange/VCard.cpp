/*
 * Reads vCard text as a stream, and escapes and folds text for writing it. Bytes pass through
 * three layers: nextLine joins physical lines into a content line, step turns that line into an
 * event and parses its parameters and value, and next collects the events into a VCard. Position,
 * line number and nesting depth live in the reader, so reading only goes forward. Structural
 * errors are thrown as FormatError, while a value read as Windows-1252 for want of a usable label
 * only raises a flag. Values stay escaped until text() or components() is called.
 */
#include "VCard.h"

#include "Encoding.h"
#include "FormatError.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <cstring>

namespace interchange {

namespace {

// 64 KiB: the least distance in the data between two calls of the tick.
constexpr qsizetype kTickBytes = qsizetype(64) << 10;

// The name-and-parameters part of a content line: up to the first ':' outside double quotes.
int valueColon(QByteArrayView line)
{
    // In TEL;X="a:b":123 the colon at index 8 is quoted, so the result is 11. A quote that is
    // never closed hides the colons after it and gives -1, which step reports as an error.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line.at(i);
        if (c == '"')
            quoted = !quoted;
        else if (c == ':' && !quoted)
            return int(i);
    }
    return -1;
}

bool isBlank(QByteArrayView line) { return line.trimmed().isEmpty(); }

// The sizes are compared first, so a mere prefix does not match and the view needs no terminating
// zero.
bool sameLetters(QByteArrayView a, const char *b)
{
    return a.size() == qsizetype(std::strlen(b)) && qstrnicmp(a.data(), b, a.size()) == 0;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Works on bytes, before any charset is applied: "=C3=A9" becomes the two bytes that together are
// one UTF-8 character. A '=' without two hex digits after it is kept as it stands. Soft line
// breaks are already gone, as nextLine removes them.
QByteArray decodeQuotedPrintable(QByteArrayView in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '=' && i + 2 < in.size() && hexDigit(in.at(i + 1)) >= 0 && hexDigit(in.at(i + 2)) >= 0) {
            out += char(hexDigit(in.at(i + 1)) * 16 + hexDigit(in.at(i + 2)));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Bytes that are valid UTF-8 are UTF-8 whatever a CHARSET says: servers re-encode a phone's card
// and keep its old label. Else the CHARSET named; bytes that name none are read as Windows-1252, as
// older phones and Windows programs write them (and said).
QString decodeValue(QByteArrayView bytes, const QString &charset, bool &windows1252)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    // Bytes labelled UTF-8 that got this far are not valid UTF-8, so the label is ignored.
    if (!charset.isEmpty() && charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0) {
        if (charset.compare(QLatin1String("windows-1252"), Qt::CaseInsensitive) == 0
            || charset.compare(QLatin1String("cp1252"), Qt::CaseInsensitive) == 0)
            return fromWindows1252(bytes);
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    windows1252 = true;
    return fromWindows1252(bytes);
}

// Calls take with each part of text between separators outside double quotes, until it returns false.
template <class Take> void forEachPart(QByteArrayView text, char separator, Take take)
{
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '"') {
            quoted = !quoted;
        } else if (c == separator && !quoted) {
            if (!take(text.sliced(start, i - start)))
                return;
            start = i + 1;
        }
    }
    // The rest after the last separator is a part too, so an empty text still gives one empty
    // part. The result of take no longer matters here.
    take(text.sliced(start));
}

QByteArrayView withoutQuotes(QByteArrayView value)
{
    QByteArrayView v = value.trimmed();
    // The size test keeps a lone quote, which both starts and ends the value, from being cut to a
    // negative length.
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
        v = v.sliced(1, v.size() - 2);
    return v;
}

// No property needs more parameters than this; those after them are passed over.
constexpr size_t kMostParams = 64;

// The colon must be the one valueColon found for this line. Name, group and parameter keys are
// upper-cased here, so later lookups can compare them exactly; TYPE values keep their case and are
// compared without regard to it.
VProperty parseProperty(QByteArrayView line, int colon, bool &windows1252)
{
    VProperty p;
    bool first = true;
    forEachPart(line.first(colon), ';', [&](QByteArrayView part) {
        if (first) {
            first = false;
            QByteArray name = part.trimmed().toByteArray().toUpper();
            // "item1.TEL" gives the group "ITEM1" and the name "TEL".
            const qsizetype dot = name.lastIndexOf('.');
            if (dot >= 0) {
                p.group = QString::fromLatin1(name.left(dot));
                name = name.mid(dot + 1);
            }
            p.name = QString::fromLatin1(name);
            return true;
        }
        if (p.params.size() >= kMostParams)
            return false;
        const QByteArrayView param = part.trimmed();
        if (param.isEmpty())
            return true;
        const qsizetype eq = param.indexOf('=');
        if (eq < 0) { // 2.1 writes bare types and encodings
            for (const char *encoding : {"QUOTED-PRINTABLE", "BASE64", "8BIT", "7BIT"})
                if (sameLetters(param, encoding)) {
                    p.params.emplace_back(QStringLiteral("ENCODING"), QLatin1String(encoding));
                    return true;
                }
            p.params.emplace_back(QStringLiteral("TYPE"), QString::fromUtf8(param));
            return true;
        }
        const QString key = QString::fromLatin1(param.first(eq).trimmed().toByteArray().toUpper());
        const QByteArrayView value = param.sliced(eq + 1);
        if (key == QLatin1String("TYPE")) {
            // TYPE=work,voice and TYPE="work,voice" are the same list.
            forEachPart(withoutQuotes(value), ',', [&](QByteArrayView t) {
                p.params.emplace_back(key, QString::fromUtf8(withoutQuotes(t)));
                return p.params.size() < kMostParams;
            });
        } else {
            QString text = QString::fromUtf8(withoutQuotes(value));
            if (key == QLatin1String("ENCODING"))
                text = text.toUpper();
            p.params.emplace_back(key, text);
        }
        return true;
    });
    // The value is decoded last, as ENCODING and CHARSET may stand anywhere among the parameters.
    // Quoted-printable has to be undone before the charset is applied to the resulting bytes.
    const QByteArrayView raw = line.sliced(colon + 1);
    const QString charset = p.param(QStringLiteral("CHARSET"));
    if (p.param(QStringLiteral("ENCODING")) == QLatin1String("QUOTED-PRINTABLE"))
        p.value = decodeValue(decodeQuotedPrintable(raw), charset, windows1252);
    else
        p.value = decodeValue(raw, charset, windows1252);
    return p;
}

} // namespace

QStringList VParams::values(const QString &key) const
{
    QStringList list;
    for (const auto &[k, v] : *this)
        if (k == key)
            list << v;
    return list;
}

bool VProperty::hasType(QStringView type) const
{
    for (const auto &[key, v] : params)
        if (key == QLatin1String("TYPE") && v.compare(type, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool VProperty::hasType(QLatin1String type) const
{
    for (const auto &[key, v] : params)
        if (key == QLatin1String("TYPE") && v.compare(type, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList VProperty::types() const { return params.values(QStringLiteral("TYPE")); }

// The first parameter of that key wins; a missing one and an empty one both give an empty string.
// The key must be in upper case, as parseProperty stores it.
QString VProperty::param(const QString &key) const
{
    for (const auto &[k, v] : params)
        if (k == key)
            return v;
    return QString();
}

QString VProperty::text() const { return unescapeText(value); }

// Splits before unescaping: in "Lee\;Co;Ann" the escaped semicolon belongs to the first part, and
// unescaping first would make it look like a separator.
QStringList VProperty::components(qsizetype most) const
{
    QStringList parts;
    for (const QString &part : splitUnescaped(value, u';', most))
        parts << unescapeText(part);
    return parts;
}

// The pointer goes into properties and is valid only until that list changes. The name must be in
// upper case.
const VProperty *VCard::first(const QString &name) const
{
    for (const VProperty &p : properties)
        if (p.name == name)
            return &p;
    return nullptr;
}

QString unescapeText(const QString &value)
{
    if (!value.contains(QLatin1Char('\\')))
        return value; // shared, not copied: a long value is held once
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar n = value.at(++i);
        if (n == QLatin1Char('n') || n == QLatin1Char('N'))
            out += QLatin1Char('\n');
        else if (n == QLatin1Char(',') || n == QLatin1Char(';') || n == QLatin1Char('\\') || n == QLatin1Char(':'))
            out += n;
        else {
            // An unknown escape keeps its backslash, so "\t" stays two characters.
            out += c;
            out += n;
        }
    }
    return out;
}

// The reverse of unescapeText, except that carriage returns are dropped: a CR LF pair is written
// as a single "\n" escape.
QString escapeText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case ',': out += QLatin1String("\\,"); break;
        case ';': out += QLatin1String("\\;"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': break;
        default: out += c;
        }
    }
    return out;
}

void appendFolded(QByteArray &out, const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    qsizetype pos = 0;
    // Room is counted in bytes of UTF-8 without the line break. Later lines get 74 because their
    // leading space takes one of the 75: a line of 160 bytes is written as pieces of 75, 74 and
    // 11.
    int room = 75;
    while (bytes.size() - pos > room) {
        qsizetype cut = pos + room;
        // Never between the bytes of one character.
        while (cut > pos && (uchar(bytes.at(cut)) & 0xC0) == 0x80)
            --cut;
        out += bytes.mid(pos, cut - pos);
        out += "\r\n ";
        pos = cut;
        room = 74;
    }
    out += bytes.mid(pos);
    out += "\r\n";
}

VCardReader::VCardReader(QByteArrayView data, Tick tick) : m_data(data), m_tick(std::move(tick))
{
    // A UTF-8 byte order mark is stepped over; otherwise it would become part of the first
    // property's name and BEGIN would not be recognised.
    if (m_data.startsWith("\xEF\xBB\xBF"))
        m_pos = 3;
}

// Gives the index of the next line feed, or the size of the data when the last line has none.
// Callers therefore limit the position after it to the size.
qsizetype VCardReader::physicalEnd(qsizetype from) const
{
    const void *found = std::memchr(m_data.data() + from, '\n', size_t(m_data.size() - from));
    return found ? static_cast<const char *>(found) - m_data.data() : m_data.size();
}

QByteArrayView VCardReader::physicalLine(qsizetype from, qsizetype end) const
{
    QByteArrayView line = m_data.sliced(from, end - from);
    return line.endsWith('\r') ? line.chopped(1) : line;
}

// Physical lines (CRLF or LF) joined into content lines: a line that starts with a blank or a
// tab continues the one before; a QUOTED-PRINTABLE value ending in '=' continues on the next line.
// Whether a line is QUOTED-PRINTABLE is decided once, when its name and parameters are complete.
// A line that continues on no other is handed out where it stands in the text, not copied.
bool VCardReader::nextLine(QByteArrayView &line, int &number)
{
    const qsizetype size = m_data.size();
    while (m_pos < size) {
        const qsizetype end = physicalEnd(m_pos);
        const QByteArrayView first = physicalLine(m_pos, end);
        m_pos = std::min(end + 1, size);
        ++m_physical;
        if (isBlank(first))
            continue;
        // A joined line is reported by the number of its first physical line, while m_physical
        // goes on counting the lines joined to it and the blank ones.
        number = m_physical;
        line = first;
        bool joined = false; // the line is in m_line
        const auto join = [&] {
            if (!joined) {
                m_line.resize(0); // keeps its capacity for the next line
                m_line.append(first.data(), first.size());
                joined = true;
            }
        };
        // The scan for the colon resumes where it stopped, with its quote state, so a head folded
        // over many lines is read only once. Joining keeps the bytes already scanned in place.
        qsizetype scanned = 0;
        bool quoted = false, headKnown = false, quotedPrintable = false;
        for (;;) {
            for (; !headKnown && scanned < line.size(); ++scanned) {
                const char c = line.at(scanned);
                if (c == '"') {
                    quoted = !quoted;
                } else if (c == ':' && !quoted) {
                    headKnown = true;
                    quotedPrintable = line.first(scanned).toByteArray().toUpper().contains("QUOTED-PRINTABLE");
                }
            }
            // Checked again after every join, as the line just added may itself end in '='.
            const bool softBreak = quotedPrintable && line.endsWith('=');
            if (softBreak) {
                join();
                m_line.chop(1);
                line = m_line;
            }
            if (m_pos >= size)
                break;
            const qsizetype nextEnd = physicalEnd(m_pos);
            const QByteArrayView next = physicalLine(m_pos, nextEnd);
            if (softBreak) {
                // After a soft break the next line is added whole, leading blanks included; in
                // ordinary folding the first blank is only the mark of continuation and is
                // dropped.
                m_line += next;
            } else if (!next.isEmpty() && (next.front() == ' ' || next.front() == '\t')) {
                join();
                m_line += next.sliced(1);
            } else {
                break;
            }
            // Appending may have moved the buffer, so the view has to be taken anew.
            line = m_line;
            m_pos = std::min(nextEnd + 1, size);
            ++m_physical;
        }
        if (m_tick && m_pos >= m_nextTick) {
            m_nextTick = m_pos + kTickBytes;
            m_tick(m_pos);
        }
        return true;
    }
    return false;
}

// Copies the line, because the view from nextLine may point into m_line, which a later call
// overwrites.
bool VCardReader::nextContentLine(QByteArray &line, int &number)
{
    QByteArrayView view;
    if (!nextLine(view, number))
        return false;
    line = view.toByteArray();
    return true;
}

// Property is assigned only when Step::Property is returned. Done is returned only after at least
// one complete card; an empty file or a card left open throws instead.
VCardReader::Step VCardReader::step(VProperty &property)
{
    // Runs before the first card only, so the whole data is searched for a zero byte once and not
    // at each property.
    if (m_cards == 0 && !m_inCard && m_data.contains('\0'))
        throw FormatError(QCoreApplication::translate("VCard", "The file holds binary data: it is not a vCard file."));
    int number = 0;
    QByteArrayView line;
    while (nextLine(line, number)) {
        const int colon = valueColon(line);
        if (colon <= 0) {
            if (!m_inCard && m_cards == 0)
                throw FormatError(
                    QCoreApplication::translate("VCard", "This is not a vCard file: line %1 does not begin a card.")
                        .arg(number));
            throw FormatError(
                QCoreApplication::translate("VCard", "Line %1 is not a vCard property (it has no ':').").arg(number));
        }
        const QByteArrayView name = line.first(colon).trimmed();
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        if (sameLetters(name, "BEGIN") && sameLetters(value, "VCARD")) {
            if (m_inCard) {
                // A card inside a card is passed over: its BEGIN and END only move the depth, and
                // its properties are dropped below. Without the depth, the inner END would close
                // the outer card too early.
                ++m_nested;
                continue;
            }
            m_inCard = true;
            ++m_cards;
            m_cardLine = number;
            return Step::Begin;
        }
        if (!m_inCard) {
            if (m_cards == 0)
                throw FormatError(
                    QCoreApplication::translate("VCard", "This is not a vCard file: line %1 does not begin a card.")
                        .arg(number));
            throw FormatError(QCoreApplication::translate("VCard", "Line %1 stands outside any card.").arg(number));
        }
        if (sameLetters(name, "END") && sameLetters(value, "VCARD")) {
            if (m_nested > 0) {
                --m_nested;
                continue;
            }
            m_inCard = false;
            return Step::End;
        }
        if (m_nested > 0)
            continue;
        property = parseProperty(line, colon, m_windows1252);
        return Step::Property;
    }
    if (m_inCard)
        throw FormatError(QCoreApplication::translate("VCard", "The card that begins on line %1 has no END:VCARD line.")
                              .arg(m_cardLine));
    if (m_cards == 0)
        throw FormatError(QCoreApplication::translate("VCard", "The file holds no vCard."));
    return Step::Done;
}

// Card is reset at each BEGIN, so the caller may pass the same object again, even after moving
// from it. When the result is false, card is left as it was.
bool VCardReader::next(VCard &card)
{
    VProperty p;
    for (;;) {
        switch (step(p)) {
        case Step::Begin:
            card = VCard();
            card.line = m_cardLine;
            break;
        case Step::Property:
            // The version is kept apart and does not appear among the properties; if it is given
            // twice, the last one counts.
            if (p.name == QLatin1String("VERSION"))
                card.version = p.value.trimmed();
            else
                card.properties.push_back(std::move(p));
            break;
        case Step::End:
            return true;
        case Step::Done:
            return false;
        }
    }
}

// Holds every card at once, and an error in a late card throws away those read before it. The data
// must outlive the reader, whose lines may point into it.
std::vector<VCard> readVCards(const QByteArray &data)
{
    std::vector<VCard> cards;
    VCardReader reader(data);
    VCard card;
    while (reader.next(card))
        cards.push_back(std::move(card));
    return cards;
}

// Only joins lines and does not check for cards, so text outside BEGIN and END is returned too.
// Blank lines are left out, except those taken up by a continuation.
QList<QByteArray> contentLines(const QByteArray &data)
{
    QList<QByteArray> lines;
    VCardReader reader(QByteArrayView(data.constData(), data.size()));
    QByteArray line;
    int number = 0;
    while (reader.nextContentLine(line, number))
        lines << line;
    return lines;
}

int valueColonOf(const QByteArray &line) { return valueColon(line); }

} // namespace interchange
