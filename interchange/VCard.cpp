#include "VCard.h"

#include "FormatError.h"

#include <QStringDecoder>

namespace interchange {

namespace {

struct LogicalLine {
    QByteArray bytes;
    int line = 0;
};

// The name-and-parameters part of a content line: up to the first ':' outside double quotes.
int valueColon(const QByteArray &line)
{
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const char c = line.at(i);
        if (c == '"')
            quoted = !quoted;
        else if (c == ':' && !quoted)
            return i;
    }
    return -1;
}

bool isQuotedPrintable(const QByteArray &line)
{
    const int colon = valueColon(line);
    return colon > 0 && line.left(colon).toUpper().contains("QUOTED-PRINTABLE");
}

// Physical lines (CRLF or LF) joined into content lines: a line that starts with a blank or a
// tab continues the one before; a QUOTED-PRINTABLE value ending in '=' continues on the next line.
std::vector<LogicalLine> unfold(const QByteArray &data)
{
    std::vector<LogicalLine> lines;
    bool softBreak = false;
    int number = 0;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        QByteArray physical = data.mid(start, end - start);
        if (physical.endsWith('\r'))
            physical.chop(1);
        start = end + 1;
        ++number;
        if (softBreak && !lines.empty()) {
            lines.back().bytes += physical;
        } else if (!physical.isEmpty() && (physical.at(0) == ' ' || physical.at(0) == '\t') && !lines.empty()) {
            lines.back().bytes += physical.mid(1);
        } else {
            if (physical.trimmed().isEmpty()) {
                softBreak = false;
                continue;
            }
            lines.push_back({physical, number});
        }
        LogicalLine &last = lines.back();
        softBreak = last.bytes.endsWith('=') && isQuotedPrintable(last.bytes);
        if (softBreak)
            last.bytes.chop(1);
    }
    return lines;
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

QByteArray decodeQuotedPrintable(const QByteArray &in)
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
// and keep its old label. Else the CHARSET named; bytes that name none are taken as Latin-1, as
// older phones write them.
QString decodeText(const QByteArray &bytes, const QString &charset)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    if (!charset.isEmpty() && charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0) {
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromLatin1(bytes);
}

QList<QByteArray> splitOutsideQuotes(const QByteArray &text, char separator)
{
    QList<QByteArray> parts;
    QByteArray current;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        if (c == separator && !quoted) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

QString unquoted(const QByteArray &value)
{
    QByteArray v = value.trimmed();
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
        v = v.mid(1, v.size() - 2);
    return QString::fromUtf8(v);
}

VProperty parseProperty(const QByteArray &line, int colon)
{
    VProperty p;
    const QList<QByteArray> head = splitOutsideQuotes(line.left(colon), ';');
    QByteArray name = head.first().trimmed().toUpper();
    const qsizetype dot = name.lastIndexOf('.');
    if (dot >= 0) {
        p.group = QString::fromLatin1(name.left(dot));
        name = name.mid(dot + 1);
    }
    p.name = QString::fromLatin1(name);
    for (int i = 1; i < head.size(); ++i) {
        const QByteArray param = head.at(i).trimmed();
        if (param.isEmpty())
            continue;
        const qsizetype eq = param.indexOf('=');
        QString key;
        QList<QByteArray> values;
        if (eq < 0) { // 2.1 writes bare types and encodings
            const QByteArray bare = param.toUpper();
            key = (bare == "QUOTED-PRINTABLE" || bare == "BASE64" || bare == "8BIT" || bare == "7BIT")
                ? QStringLiteral("ENCODING")
                : QStringLiteral("TYPE");
            values << bare;
        } else {
            key = QString::fromLatin1(param.left(eq).trimmed().toUpper());
            const QByteArray value = param.mid(eq + 1);
            // TYPE=work,voice and TYPE="work,voice" are the same list.
            QByteArray v = value.trimmed();
            if (key == QLatin1String("TYPE") && v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
                v = v.mid(1, v.size() - 2);
            values = key == QLatin1String("TYPE") ? splitOutsideQuotes(v, ',') : QList<QByteArray>{value};
        }
        for (const QByteArray &v : values) {
            QString text = unquoted(v);
            if (key == QLatin1String("TYPE") || key == QLatin1String("ENCODING"))
                text = text.toUpper();
            p.params.insert(key, text);
        }
    }
    QByteArray raw = line.mid(colon + 1);
    const QString encoding = p.params.value(QStringLiteral("ENCODING"));
    if (encoding == QLatin1String("QUOTED-PRINTABLE"))
        raw = decodeQuotedPrintable(raw);
    p.value = decodeText(raw, p.params.value(QStringLiteral("CHARSET")));
    return p;
}

} // namespace

bool VProperty::hasType(const QString &type) const
{
    const QList<QString> types = params.values(QStringLiteral("TYPE"));
    for (const QString &t : types)
        if (t == type)
            return true;
    return false;
}

QString VProperty::text() const { return unescapeText(value); }

QStringList VProperty::components() const
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            current += c;
            current += value.at(++i);
        } else if (c == QLatin1Char(';')) {
            parts << unescapeText(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts << unescapeText(current);
    return parts;
}

const VProperty *VCard::first(const QString &name) const
{
    for (const VProperty &p : properties)
        if (p.name == name)
            return &p;
    return nullptr;
}

QString unescapeText(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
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
            out += c;
            out += n;
        }
    }
    return out;
}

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

QList<QByteArray> contentLines(const QByteArray &data)
{
    QList<QByteArray> lines;
    for (LogicalLine &l : unfold(data))
        lines << std::move(l.bytes);
    return lines;
}

int valueColonOf(const QByteArray &line) { return valueColon(line); }

std::vector<VCard> readVCards(const QByteArray &input)
{
    QByteArray data = input;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    if (data.contains('\0'))
        throw FormatError(QStringLiteral("The file holds binary data: it is not a vCard file."));
    std::vector<VCard> cards;
    const std::vector<LogicalLine> lines = unfold(data);
    bool inCard = false;
    int nested = 0; // cards inside a card (2.1's AGENT) are passed over
    for (const LogicalLine &l : lines) {
        const int colon = valueColon(l.bytes);
        if (colon <= 0) {
            if (!inCard && cards.empty())
                throw FormatError(QStringLiteral("This is not a vCard file: line %1 does not begin a card.").arg(l.line));
            throw FormatError(QStringLiteral("Line %1 is not a vCard property (it has no ':').").arg(l.line));
        }
        const QByteArray name = l.bytes.left(colon).trimmed().toUpper();
        const QByteArray value = l.bytes.mid(colon + 1).trimmed().toUpper();
        if (name == "BEGIN" && value == "VCARD") {
            if (inCard) {
                ++nested;
                continue;
            }
            inCard = true;
            cards.emplace_back();
            cards.back().line = l.line;
            continue;
        }
        if (!inCard) {
            if (cards.empty())
                throw FormatError(QStringLiteral("This is not a vCard file: line %1 does not begin a card.").arg(l.line));
            throw FormatError(QStringLiteral("Line %1 stands outside any card.").arg(l.line));
        }
        if (name == "END" && value == "VCARD") {
            if (nested > 0)
                --nested;
            else
                inCard = false;
            continue;
        }
        if (nested > 0)
            continue;
        VProperty p = parseProperty(l.bytes, colon);
        if (p.name == QLatin1String("VERSION"))
            cards.back().version = p.value.trimmed();
        else
            cards.back().properties.push_back(std::move(p));
    }
    if (inCard)
        throw FormatError(QStringLiteral("The card that begins on line %1 has no END:VCARD line.").arg(cards.back().line));
    if (cards.empty())
        throw FormatError(QStringLiteral("The file holds no vCard."));
    return cards;
}

} // namespace interchange
