#include "CardMerge.h"

#include "interchange/VCard.h"

#include <QSet>
#include <algorithm>
#include <utility>

namespace carddav {

using namespace interchange;

namespace {

// "item1.TEL;TYPE=cell:..." gives "ITEM1" and "TEL".
std::pair<QByteArray, QByteArray> groupAndName(const QByteArray &line)
{
    const int colon = valueColonOf(line);
    QByteArray head = colon < 0 ? line : line.left(colon);
    const qsizetype semicolon = head.indexOf(';');
    if (semicolon >= 0)
        head.truncate(semicolon);
    const qsizetype dot = head.indexOf('.');
    return {dot >= 0 ? head.left(dot).trimmed().toUpper() : QByteArray(),
            (dot >= 0 ? head.mid(dot + 1) : head).trimmed().toUpper()};
}

QByteArray nameOf(const QByteArray &line) { return groupAndName(line).second; }
QByteArray groupOf(const QByteArray &line) { return groupAndName(line).first; }

// The line up to and with its ':' (name and parameters), and what follows.
QByteArray headOf(const QByteArray &line) { return line.left(valueColonOf(line) + 1); }
QByteArray valueOf(const QByteArray &line) { return line.mid(valueColonOf(line) + 1); }

// Components of a structured value, still escaped.
QList<QByteArray> rawComponents(const QByteArray &value)
{
    QList<QByteArray> parts;
    QByteArray current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        if (c == '\\' && i + 1 < value.size()) {
            current += c;
            current += value.at(++i);
        } else if (c == ';') {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

QByteArray joined(const QList<QByteArray> &parts) { return parts.join(';'); }

// The unescaped, decoded value of one line, read by the vCard grammar itself.
VProperty parsed(const QByteArray &line)
{
    const std::vector<VCard> cards = readVCards("BEGIN:VCARD\r\n" + line + "\r\nEND:VCARD\r\n");
    return cards.front().properties.empty() ? VProperty() : cards.front().properties.front();
}

bool numberWeKeep(const QByteArray &line)
{
    try {
        return normaliseNumber(parsed(line).text()).ok;
    } catch (...) {
        return false;
    }
}

bool sameFields(const Contact &a, const Contact &b, std::initializer_list<Field> fields)
{
    return std::all_of(fields.begin(), fields.end(), [&](Field f) { return a.fields[f] == b.fields[f]; });
}

bool sameNumbers(const Contact &a, const Contact &b)
{
    if (a.numbers.size() != b.numbers.size())
        return false;
    for (size_t i = 0; i < a.numbers.size(); ++i) {
        const ContactNumber &x = a.numbers[i], &y = b.numbers[i];
        if (x.number != y.number || x.extension != y.extension || x.type != y.type || x.notes != y.notes)
            return false;
    }
    return true;
}

} // namespace

QByteArray newCard(const Contact &entry, const QString &uid)
{
    QByteArray out;
    appendVCard(out, entry, VCardVersion::V4, uid);
    return out;
}

QByteArray mergeIntoCard(const QByteArray &card, const Contact &before, const Contact &now)
{
    const QList<QByteArray> old = contentLines(card);
    QByteArray version = "4.0";
    for (const QByteArray &l : old)
        if (nameOf(l) == "VERSION")
            version = valueOf(l).trimmed();
    QByteArray freshText;
    appendVCard(freshText, now, version.startsWith('4') ? VCardVersion::V4 : VCardVersion::V3, QStringLiteral("x"));
    const QList<QByteArray> fresh = contentLines(freshText);
    auto freshLine = [&](const QByteArray &name) {
        for (const QByteArray &l : fresh)
            if (nameOf(l) == name)
                return l;
        return QByteArray();
    };

    const bool names = !sameFields(before, now, {LastName, FirstName});
    const bool company = !sameFields(before, now, {Company});
    const bool address = !sameFields(before, now, {Address1, Address2, City, State, Zip});
    const bool email = !sameFields(before, now, {EMailAddress});
    const bool note = !sameFields(before, now, {Comment});
    const bool numbers = !sameNumbers(before, now);

    // The groups of the numbers that go, so that their labels go with them.
    QSet<QByteArray> goneGroups, usedGroups;
    for (const QByteArray &l : old) {
        const QByteArray group = groupOf(l);
        if (!group.isEmpty())
            usedGroups.insert(group);
        if (numbers && nameOf(l) == "TEL" && numberWeKeep(l) && !group.isEmpty())
            goneGroups.insert(group);
    }

    QList<QByteArray> out;
    QSet<QByteArray> seen;
    for (const QByteArray &l : old) {
        const QByteArray name = nameOf(l);
        if (name == "END")
            break;
        const bool first = !seen.contains(name);
        seen.insert(name);
        if (name == "N" && first && names) {
            QList<QByteArray> parts = rawComponents(valueOf(l));
            const QList<QByteArray> mine = rawComponents(valueOf(freshLine("N")));
            while (parts.size() < 5)
                parts << QByteArray();
            parts[0] = mine.value(0);
            parts[1] = mine.value(1);
            out << headOf(l) + joined(parts);
        } else if (name == "FN" && (names || company)) {
            if (first)
                out << freshLine("FN");
        } else if (name == "ORG" && first && company) {
            if (!now.fields[Company].isEmpty()) {
                QList<QByteArray> parts = rawComponents(valueOf(l));
                parts[0] = valueOf(freshLine("ORG"));
                out << headOf(l) + joined(parts);
            }
        } else if (name == "ADR" && first && address) {
            const QByteArray mine = freshLine("ADR");
            if (!mine.isEmpty()) {
                QList<QByteArray> parts = rawComponents(valueOf(mine));
                const QList<QByteArray> was = rawComponents(valueOf(l));
                while (parts.size() < 7)
                    parts << QByteArray();
                parts[6] = was.value(6); // the country stays
                out << headOf(l) + joined(parts);
            }
        } else if ((name == "EMAIL" && first && email) || (name == "NOTE" && first && note)) {
            const QByteArray mine = freshLine(name);
            if (!mine.isEmpty())
                out << headOf(l) + valueOf(mine);
        } else if (numbers && ((name == "TEL" && numberWeKeep(l)) || goneGroups.contains(groupOf(l)))) {
            continue;
        } else {
            out << l;
        }
    }
    // What the card did not have yet.
    auto add = [&](const QByteArray &name, bool changed) {
        const QByteArray mine = freshLine(name);
        if (changed && !seen.contains(name) && !mine.isEmpty())
            out << mine;
    };
    add("N", names);
    add("FN", names || company);
    add("ORG", company);
    add("ADR", address);
    add("EMAIL", email);
    add("NOTE", note);
    if (numbers) {
        // The new numbers' labels take groups the card does not use yet.
        QHash<QByteArray, QByteArray> renamed;
        int next = 1;
        for (const QByteArray &l : fresh) {
            const QByteArray name = nameOf(l);
            if (name != "TEL" && name != "X-ONDREVO-NOTES")
                continue;
            QByteArray line = l;
            const QByteArray group = groupOf(l);
            if (!group.isEmpty()) {
                if (!renamed.contains(group)) {
                    QByteArray unused;
                    do
                        unused = "ITEM" + QByteArray::number(next++);
                    while (usedGroups.contains(unused) && !goneGroups.contains(unused));
                    renamed.insert(group, unused);
                }
                line = renamed.value(group) + line.mid(group.size());
            }
            out << line;
        }
    }
    QByteArray text;
    for (const QByteArray &l : out)
        appendFolded(text, QString::fromUtf8(l));
    text += "END:VCARD\r\n";
    return text;
}

// Fields apart by US, numbers after RS, a number's parts apart by US; a separator inside a value
// is written as ESC and its letter, ESC itself as ESC ESC.
namespace {
const QChar kUnit(0x1f), kRecord(0x1e), kEscape(0x1b);

void appendEscaped(QString &out, const QString &value)
{
    if (!value.contains(kUnit) && !value.contains(kRecord) && !value.contains(kEscape)) {
        out += value;
        return;
    }
    for (const QChar ch : value) {
        if (ch == kUnit || ch == kRecord || ch == kEscape) {
            out += kEscape;
            out += ch == kUnit ? QLatin1Char('u') : ch == kRecord ? QLatin1Char('r') : QLatin1Char('e');
        } else {
            out += ch;
        }
    }
}

QStringList splitEscaped(const QString &text, QChar separator)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == kEscape && i + 1 < text.size()) {
            const QChar code = text.at(++i);
            current += code == QLatin1Char('u') ? kUnit : code == QLatin1Char('r') ? kRecord : kEscape;
        } else if (ch == separator) {
            parts << current;
            current.clear();
        } else {
            current += ch;
        }
    }
    parts << current;
    return parts;
}
} // namespace

QString fingerprint(const Contact &c)
{
    QString out;
    out.reserve(160);
    for (size_t f = 0; f < c.fields.size(); ++f) {
        if (f)
            out += kUnit;
        appendEscaped(out, c.fields[f]);
    }
    for (const ContactNumber &n : c.numbers) {
        out += kRecord;
        appendEscaped(out, n.number);
        out += kUnit;
        appendEscaped(out, n.extension);
        out += kUnit;
        appendEscaped(out, n.type);
        out += kUnit;
        appendEscaped(out, n.notes);
    }
    return out;
}

Contact fromFingerprint(const QString &text)
{
    Contact c;
    // Records first (an escaped RS never splits), then each record's units.
    QStringList records;
    {
        QString current;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text.at(i);
            if (ch == kEscape && i + 1 < text.size()) {
                current += ch;
                current += text.at(++i);
            } else if (ch == kRecord) {
                records << current;
                current.clear();
            } else {
                current += ch;
            }
        }
        records << current;
    }
    const QStringList fields = splitEscaped(records.value(0), kUnit);
    for (int f = 0; f < FieldCount && f < fields.size(); ++f)
        c.fields[size_t(f)] = fields.at(f);
    for (qsizetype r = 1; r < records.size(); ++r) {
        const QStringList n = splitEscaped(records.at(r), kUnit);
        c.numbers.push_back({n.value(0), n.value(1), n.value(2), n.value(3)});
    }
    return c;
}

} // namespace carddav
