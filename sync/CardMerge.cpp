/*
 * Merges local edits into a vCard text by splitting it into content lines and rewriting only the
 * lines whose fields differ between two states of an entry. Merge's constructor parses the lines
 * and notes which fields changed. result() then runs one step per kind of field; each step edits
 * lines in place, marks them dropped or queues new ones, and the text is joined at the end. The
 * free functions at the end write a fresh card, recognise group cards, and turn an entry into a
 * single text and back by means of escaped separator characters.
 */
#include "CardMerge.h"

#include "interchange/VCard.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace carddav {

using namespace interchange;

namespace {

// One content line of the card, unfolded, with its group and name in upper case.
struct Line {
    // The text that is written out; group and name are used only for matching, so a step that
    // changes the group must change both.
    QByteArray raw;
    QByteArray group, name;
    // Dropped lines stay in the list with kept false, so indexes and pointers to other lines
    // remain valid.
    bool kept = true;
    QList<QByteArray> following; // lines written right after it (a number's notes)
};

// The head is cut at the first semicolon before the dot is looked for, so a dot inside a parameter
// is not taken for a group separator. "item1.TEL;TYPE=CELL:555" gives group ITEM1 and name TEL,
// with raw untouched.
Line lineOf(const QByteArray &raw)
{
    Line l{raw, {}, {}, true, {}};
    const int colon = valueColonOf(raw);
    QByteArray head = colon < 0 ? raw : raw.left(colon);
    const qsizetype semicolon = head.indexOf(';');
    if (semicolon >= 0)
        head.truncate(semicolon);
    const qsizetype dot = head.indexOf('.');
    l.group = dot >= 0 ? head.left(dot).trimmed().toUpper() : QByteArray();
    l.name = (dot >= 0 ? head.mid(dot + 1) : head).trimmed().toUpper();
    return l;
}

// The line read by the vCard grammar itself: its value decoded (QUOTED-PRINTABLE, charset),
// still escaped.
VProperty parsed(const QByteArray &line)
{
    // The reader takes whole cards, so the line is wrapped in a minimal one. A line it rejects
    // with an exception yields an empty property, which callers see as an empty value.
    try {
        const std::vector<VCard> cards = readVCards("BEGIN:VCARD\r\n" + line + "\r\nEND:VCARD\r\n");
        if (!cards.front().properties.empty())
            return cards.front().properties.front();
    } catch (const std::exception &) {
    }
    return {};
}

// Cuts the part before the value's colon at semicolons outside quotes, leaving the quotes in
// place. The first part is the group and name, and there is at least one part even for an empty
// line. TEL;TYPE="a;b";PREF=1:555 gives three parts, not four.
QList<QByteArray> splitHead(const QByteArray &line)
{
    const int colon = valueColonOf(line);
    QList<QByteArray> parts;
    QByteArray current;
    bool quoted = false;
    for (const char c : line.left(colon < 0 ? line.size() : colon)) {
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

// The bare words are the vCard 2.1 style, where a parameter may be a value without a name.
bool isEncodingParameter(const QByteArray &param)
{
    const QByteArray p = param.trimmed().toUpper();
    return p.startsWith("CHARSET=") || p.startsWith("ENCODING=") || p == "QUOTED-PRINTABLE" || p == "8BIT"
        || p == "7BIT";
}

// The head of a line the program writes: its name and parameters with ':', less the CHARSET and
// ENCODING that described the old bytes (what is written now is plain UTF-8).
QByteArray writtenHead(const QList<QByteArray> &parts)
{
    QByteArray head = parts.value(0);
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (!isEncodingParameter(parts.at(i)))
            head += ';' + parts.at(i);
    return head + ':';
}
QByteArray writtenHead(const QByteArray &line) { return writtenHead(splitHead(line)); }

QByteArray escaped(const QString &text) { return escapeText(text).toUtf8(); }

// A street's lines, still escaped: split at an escaped line break.
QList<QByteArray> rawStreetLines(const QByteArray &street)
{
    // Backslash pairs are read together, so an escaped backslash followed by the letter n is text
    // and not a line break. Other pairs are copied as they stand, since the pieces are joined
    // again without a new escaping. The list has at least one entry, which lets address() use
    // street[0] freely.
    QList<QByteArray> lines;
    QByteArray current;
    for (qsizetype i = 0; i < street.size(); ++i) {
        const char c = street.at(i);
        if (c == '\\' && i + 1 < street.size()) {
            const char next = street.at(++i);
            if (next == 'n' || next == 'N') {
                lines << current;
                current.clear();
            } else {
                current += c;
                current += next;
            }
        } else {
            current += c;
        }
    }
    lines << current;
    return lines;
}

// Decides whether a structured line still says anything: company() and address() drop the line
// only when every component is blank, so ORG ";Sales" stays after the company name is cleared.
bool allEmpty(const QList<QByteArray> &parts)
{
    return std::all_of(parts.begin(), parts.end(), [](const QByteArray &p) { return p.trimmed().isEmpty(); });
}

// What the program's own cards give as the formatted name of these fields.
QString formattedName(const Contact &c)
{
    const QString full = (c.fields[FirstName] + QLatin1Char(' ') + c.fields[LastName]).trimmed();
    return full.isEmpty() ? c.fields[Company].trimmed() : full;
}

// The separator keeps number "12" with extension "3" apart from number "1" with extension "23".
QByteArray numberKey(const QString &number, const QString &extension)
{
    return (number + QLatin1Char('\x1f') + extension).toUtf8();
}

// A TYPE value that names one of the phone book's types ("cell", "WORK"), as reading takes it.
bool isPhoneTypeWord(const QString &value)
{
    // The word is put through phoneTypeOf() itself, so writing and reading agree on what a type
    // is. A word it answers with "Other" is not a type word, and setType() leaves it on the line.
    VProperty probe;
    probe.params.insert(QStringLiteral("TYPE"), value.trimmed().toUpper());
    return phoneTypeOf(probe) != QLatin1String("Other");
}

// Holds one merge. The steps alter m_lines and m_added, so result() is for a single call: a second
// one would queue the added lines again.
class Merge {
public:
    Merge(const QByteArray &card, const Contact &before, const Contact &now) : m_before(before), m_now(now)
    {
        for (const QByteArray &raw : contentLines(card))
            m_lines.push_back(lineOf(raw));
        // The version decides how new lines are written. Without a VERSION line, or with one that
        // does not start with 4, they take the 3.0 form.
        for (const Line &l : m_lines)
            if (l.name == "VERSION")
                m_v4 = parsed(l.raw).value.trimmed().startsWith(QLatin1Char('4'));
        // The card's own values, whole: what an unchanged field stands for.
        m_whole = before;
        // If the card cannot be read or holds no contact, m_whole stays the copy of before set
        // above.
        try {
            ReadProblems problems;
            const std::vector<Contact> read = contactsFromCards(readVCards(card), problems, false);
            if (!read.empty())
                m_whole = read.front();
        } catch (const std::exception &) {
        }
        // Compared with before and not with m_whole: a card value longer than the phone book keeps
        // differs from both states, yet must not count as an edit.
        for (int f = 0; f < FieldCount; ++f)
            m_changed[size_t(f)] = before.fields[size_t(f)] != now.fields[size_t(f)];
    }

    QByteArray result()
    {
        names();
        formatted();
        company();
        address();
        single("EMAIL", EMailAddress);
        single("NOTE", Comment);
        numbers();
        QByteArray text;
        for (const Line &l : m_lines) {
            if (!l.kept)
                continue;
            // Writing stops at END so that the added lines go inside the card; the END line is
            // then written by hand below.
            if (l.name == "END")
                break;
            appendLine(text, l.raw);
            for (const QByteArray &f : l.following)
                appendLine(text, f);
        }
        for (const QByteArray &l : m_added)
            appendLine(text, l);
        text += "END:VCARD\r\n";
        return text;
    }

private:
    bool changed(Field f) const { return m_changed[size_t(f)]; }
    bool anyChanged(std::initializer_list<Field> fields) const
    {
        return std::any_of(fields.begin(), fields.end(), [this](Field f) { return changed(f); });
    }
    // The field's value as it stands now: the new one where it changed here, else the card's own.
    QString effective(Field f) const { return changed(f) ? m_now.fields[size_t(f)] : m_whole.fields[size_t(f)]; }

    // Finds the first kept line of that name that also passes the optional test. The pointer stays
    // valid through the steps because m_lines does not grow after the constructor; new lines go to
    // m_added or to a line's following list.
    Line *first(const QByteArray &name, const std::function<bool(const Line &)> &also = {})
    {
        for (Line &l : m_lines)
            if (l.kept && l.name == name && (!also || also(l)))
                return &l;
        return nullptr;
    }

    // Group and parameters stay, but the value must be UTF-8 and already escaped, because
    // writtenHead() removes the parameters that described another encoding.
    void rewrite(Line &l, const QByteArray &value) { l.raw = writtenHead(l.raw) + value; }
    // Decoded but still escaped, so splitUnescaped() can tell a component separator from a
    // semicolon inside a component.
    static QByteArray value(const Line &l) { return parsed(l.raw).value.toUtf8(); }

    // Rewrites only the first two components of N. With "Smith;Ann;Marie;Dr.;" and a last name
    // changed to Jones, the line becomes "Jones;Ann;Marie;Dr.;", so the middle name and title
    // survive.
    void names()
    {
        if (!anyChanged({LastName, FirstName}))
            return;
        Line *n = first("N");
        if (!n) {
            m_added << "N:" + escaped(effective(LastName)) + ';' + escaped(effective(FirstName)) + ";;;";
            return;
        }
        QList<QByteArray> parts = interchange::splitUnescaped(value(*n), u';');
        // A short N line is padded to its five components, so that both indexes below exist.
        while (parts.size() < 5)
            parts << QByteArray();
        if (changed(LastName))
            parts[0] = escaped(m_now.fields[LastName]);
        if (changed(FirstName))
            parts[1] = escaped(m_now.fields[FirstName]);
        rewrite(*n, parts.join(';'));
    }

    // FN follows the names only where it is what the names made: "Dr. John Adams Quincy Jr." is
    // the user's own and stays.
    void formatted()
    {
        if (!anyChanged({LastName, FirstName, Company}))
            return;
        // Built from the card's whole values plus the edits, not from m_now, whose unchanged
        // fields may be cut short.
        Contact now = m_whole;
        for (Field f : {LastName, FirstName, Company})
            now.fields[f] = effective(f);
        const QString wanted = formattedName(now);
        Line *fn = first("FN");
        if (!fn) {
            if (!wanted.isEmpty())
                m_added << "FN:" + escaped(wanted);
            return;
        }
        // The old FN is compared with what the old names would have made. "Ann Smith" becomes "Ann
        // Jones" with the last name, while "Dr. Ann Smith" does not match and stays. An empty
        // result is not written, so FN keeps its text when names and company are all cleared.
        if (parsed(fn->raw).text().trimmed() == formattedName(m_whole) && !wanted.isEmpty())
            rewrite(*fn, escaped(wanted));
    }

    void company()
    {
        if (!changed(Company))
            return;
        const QString now = m_now.fields[Company];
        Line *org = first("ORG");
        if (!org) {
            if (!now.isEmpty())
                m_added << "ORG:" + escaped(now);
            return;
        }
        QList<QByteArray> parts = interchange::splitUnescaped(value(*org), u';');
        // Only the first component is the company; the units after it stay.
        parts[0] = escaped(now);
        if (allEmpty(parts))
            org->kept = false;
        else
            rewrite(*org, parts.join(';'));
    }

    void address()
    {
        if (!anyChanged({Address1, Address2, City, State, Zip}))
            return;
        Line *adr = first("ADR");
        if (!adr) {
            // The whole entry is written to a scratch card and only its ADR line is taken, so a
            // new address has the same layout as in the program's own cards.
            QByteArray fresh;
            appendVCard(fresh, m_now, m_v4 ? VCardVersion::V4 : VCardVersion::V3, QStringLiteral("x"));
            for (const QByteArray &l : contentLines(fresh))
                if (lineOf(l).name == "ADR")
                    m_added << l;
            return;
        }
        QList<QByteArray> parts = interchange::splitUnescaped(value(*adr), u';');
        // Padded to the seven components of ADR: post office box, extended address, street, city,
        // state, postal code and country.
        while (parts.size() < 7)
            parts << QByteArray();
        // With only Address1 changed, just the street's first line is replaced, and its further
        // lines, the extended address and the box stay as the card has them.
        if (changed(Address1) || changed(Address2)) {
            QList<QByteArray> street = rawStreetLines(parts[2]);
            if (changed(Address1))
                street[0] = escaped(m_now.fields[Address1]);
            if (changed(Address2)) {
                // The second line stood for the street's further lines, the extended address and
                // the post office box together: the new text takes their place.
                street = {street[0]};
                if (!m_now.fields[Address2].isEmpty())
                    street << escaped(m_now.fields[Address2]);
                parts[0].clear();
                parts[1].clear();
            }
            parts[2] = street.join("\\n");
        }
        const std::pair<Field, int> simple[] = {{City, 3}, {State, 4}, {Zip, 5}};
        for (const auto &[field, index] : simple)
            if (changed(field))
                parts[index] = escaped(m_now.fields[field]);
        // A country left in the last component is enough to keep the line.
        if (allEmpty(parts))
            adr->kept = false;
        else
            rewrite(*adr, parts.join(';'));
    }

    // EMAIL and NOTE: the first that holds text is the field's.
    void single(const QByteArray &name, Field f)
    {
        if (!changed(f))
            return;
        const QString now = m_now.fields[f];
        // A line with text is preferred, as reading does; failing that a blank line of the name is
        // reused, so that no second one is added next to it.
        Line *line = first(name, [](const Line &l) { return !parsed(l.raw).text().trimmed().isEmpty(); });
        if (!line)
            line = first(name);
        if (!line) {
            if (!now.isEmpty())
                m_added << name + ':' + escaped(now);
            return;
        }
        if (now.isEmpty())
            line->kept = false;
        else
            rewrite(*line, escaped(now));
    }

    // A number as the program writes it into a card of this version.
    std::vector<QByteArray> freshNumber(const ContactNumber &n) const
    {
        Contact c;
        c.numbers.push_back(n);
        QByteArray text;
        appendVCard(text, c, m_v4 ? VCardVersion::V4 : VCardVersion::V3, QStringLiteral("x"));
        std::vector<QByteArray> lines;
        for (const QByteArray &l : contentLines(text)) {
            const QByteArray name = lineOf(l).name;
            if (name == "TEL" || name == "X-ONDREVO-NOTES")
                lines.push_back(l);
        }
        return lines;
    }

    // Groups are compared in upper case, as Line holds them. Queued lines count too, so two
    // numbers added in one merge get different groups: with item1 in the card, the first gets
    // item2 and the next item3.
    QByteArray unusedGroup()
    {
        QSet<QByteArray> used;
        for (const Line &l : m_lines)
            used.insert(l.group);
        for (const QByteArray &l : m_added)
            used.insert(lineOf(l).group);
        for (int i = 1;; ++i) {
            QByteArray g = "item" + QByteArray::number(i);
            if (!used.contains(g.toUpper()))
                return g;
        }
    }

    void setNotes(size_t tel, const QString &notes)
    {
        Line &l = m_lines[tel];
        // A number whose line was dropped has nothing to carry notes.
        if (!l.kept)
            return;
        // The test for an empty group matters: without it an ungrouped notes line would match any
        // number that has no group.
        if (Line *old =
                first("X-ONDREVO-NOTES", [&](const Line &o) { return !l.group.isEmpty() && o.group == l.group; })) {
            if (notes.isEmpty())
                old->kept = false;
            else
                rewrite(*old, escaped(notes));
            return;
        }
        if (notes.isEmpty())
            return;
        // Notes are tied to a number by the group alone, so an ungrouped number is given one.
        // Updating l.group as well keeps the next unusedGroup() from handing it out again.
        if (l.group.isEmpty()) {
            const QByteArray group = unusedGroup();
            l.raw = group + '.' + l.raw;
            l.group = group.toUpper();
        }
        // Written beside its number, in the number's group.
        l.following << l.raw.left(l.raw.indexOf('.') + 1) + "X-ONDREVO-NOTES:" + escaped(notes);
    }

    // Takes the old type words off the line, then adds those the writer uses for the new type. All
    // other parameters stay, including CHARSET and ENCODING, because the value's bytes are copied
    // unchanged.
    void setType(Line &l, const QString &type)
    {
        QList<QByteArray> parts = splitHead(l.raw);
        QList<QByteArray> head{parts.value(0)};
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QByteArray p = parts.at(i).trimmed();
            const qsizetype eq = p.indexOf('=');
            if (eq < 0) {
                if (!isPhoneTypeWord(QString::fromUtf8(p)))
                    head << parts.at(i);
                continue;
            }
            if (p.left(eq).trimmed().toUpper() != "TYPE") {
                head << parts.at(i);
                continue;
            }
            QByteArray values = p.mid(eq + 1).trimmed();
            if (values.size() >= 2 && values.startsWith('"') && values.endsWith('"'))
                values = values.mid(1, values.size() - 2);
            // A list loses only its type words: TYPE=CELL,FOO becomes TYPE=FOO if FOO is no type
            // word, and TYPE=CELL goes altogether.
            QList<QByteArray> keep;
            const QList<QByteArray> all = values.split(',');
            for (const QByteArray &v : all)
                if (!isPhoneTypeWord(QString::fromUtf8(v)))
                    keep << v;
            if (keep.size() == all.size())
                head << parts.at(i); // as the card wrote it
            else if (!keep.isEmpty())
                head << "TYPE=" + keep.join(',');
        }
        // The type word the program writes for this type, with what else the line says kept.
        ContactNumber probe{QStringLiteral("6175550100"), {}, type, {}};
        const VProperty fresh = parsed(freshNumber(probe).front());
        for (const QString &t : fresh.params.values(QStringLiteral("TYPE")))
            if (isPhoneTypeWord(t))
                head << "TYPE=" + (m_v4 ? t.toLower() : t.toUpper()).toUtf8();
        l.raw = head.join(';') + l.raw.mid(valueColonOf(l.raw));
    }

    // Replaces the value alone. The form follows the line and not the card's version, so a 4.0
    // card that has plain text in this line keeps plain text.
    void setNumber(Line &l, const ContactNumber &n)
    {
        const VProperty fresh = parsed(freshNumber(n).front());
        const bool uri = parsed(l.raw).value.trimmed().startsWith(QLatin1String("tel:"), Qt::CaseInsensitive);
        QString text = fresh.value;
        if (uri != text.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
            // The card's own form of value: a text where it had text, a tel: address where it had one.
            Contact probe;
            probe.numbers.push_back(n);
            QByteArray other;
            appendVCard(other, probe, uri ? VCardVersion::V4 : VCardVersion::V3, QStringLiteral("x"));
            for (const QByteArray &line : contentLines(other))
                if (lineOf(line).name == "TEL")
                    text = parsed(line).value;
        }
        rewrite(l, text.toUtf8());
    }

    // Each number of the book stands for one TEL line: a number changed here rewrites that line
    // alone (its group, label and other parameters stay), one deleted here takes its line and
    // label, one added gets a line of its own.
    void numbers()
    {
        // Maps each normalised number to its line. When a number stands on several TEL lines the
        // first one counts, and lines that cannot be normalised are left out and so stay
        // untouched.
        QHash<QByteArray, size_t> lineOfNumber;
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].name != "TEL")
                continue;
            const NormalisedNumber n = normaliseNumber(parsed(m_lines[i].raw).text());
            if (n.ok && !lineOfNumber.contains(numberKey(n.number, n.extension)))
                lineOfNumber.insert(numberKey(n.number, n.extension), i);
        }
        const std::vector<ContactNumber> &was = m_before.numbers, &now = m_now.numbers;
        // For each current number the index of its old one, or -1 while it has none.
        std::vector<int> pairOfNow(now.size(), -1);
        std::vector<bool> wasTaken(was.size(), false);
        // Pairs what is still free on both sides under one rule, first match first. The passes run
        // from strict to loose so that sure matches are taken before guesses. With old A (cell)
        // and B (work) and new B (work) and C (cell), B pairs with B first, then C takes A's line
        // by its type.
        auto pairUp = [&](const std::function<bool(const ContactNumber &, const ContactNumber &)> &same) {
            for (size_t n = 0; n < now.size(); ++n) {
                if (pairOfNow[n] >= 0)
                    continue;
                for (size_t w = 0; w < was.size(); ++w)
                    if (!wasTaken[w] && same(was[w], now[n])) {
                        pairOfNow[n] = int(w);
                        wasTaken[w] = true;
                        break;
                    }
            }
        };
        pairUp([](const ContactNumber &a, const ContactNumber &b) {
            return a.number == b.number && a.extension == b.extension && a.type == b.type && a.notes == b.notes;
        });
        pairUp([](const ContactNumber &a, const ContactNumber &b) {
            return a.number == b.number && a.extension == b.extension;
        });
        // A number typed over another keeps its type (its notes too, mostly); what is left
        // unpaired is a number deleted and one added, never one edited into the other (which
        // would keep the deleted one's label and group).
        pairUp([](const ContactNumber &a, const ContactNumber &b) { return a.type == b.type && a.notes == b.notes; });
        pairUp([](const ContactNumber &a, const ContactNumber &b) { return a.type == b.type; });

        std::vector<ContactNumber> added;
        std::vector<size_t> notesToSet;
        for (size_t n = 0; n < now.size(); ++n) {
            const ContactNumber *old = pairOfNow[n] >= 0 ? &was[size_t(pairOfNow[n])] : nullptr;
            const auto line =
                old ? lineOfNumber.constFind(numberKey(old->number, old->extension)) : lineOfNumber.cend();
            // Either the number is new or its old form has no TEL line in the card; both get a
            // fresh line.
            if (line == lineOfNumber.cend()) {
                added.push_back(now[n]);
                continue;
            }
            Line &l = m_lines[*line];
            if (old->number != now[n].number || old->extension != now[n].extension)
                setNumber(l, now[n]);
            if (old->type != now[n].type)
                setType(l, now[n].type);
            if (old->notes != now[n].notes)
                notesToSet.push_back(n);
        }
        // Old numbers that no pass claimed were deleted.
        for (size_t w = 0; w < was.size(); ++w) {
            if (wasTaken[w])
                continue;
            const auto line = lineOfNumber.constFind(numberKey(was[w].number, was[w].extension));
            if (line != lineOfNumber.cend())
                dropWithLabels(*line);
        }
        // Runs after the drops, so setNotes() sees which lines are still kept. The lookup uses the
        // old number because the map was filled before setNumber() changed any line.
        for (size_t n : notesToSet) {
            const ContactNumber &old = was[size_t(pairOfNow[n])];
            setNotes(lineOfNumber.value(numberKey(old.number, old.extension)), now[n].notes);
        }
        for (const ContactNumber &n : added) {
            const std::vector<QByteArray> lines = freshNumber(n);
            const QByteArray oldGroup = lineOf(lines.front()).group;
            // The writer's own group name could already be in the card and would tie the new
            // number to someone else's label, so it is swapped for a free one on all of the
            // number's lines.
            const QByteArray group = oldGroup.isEmpty() ? QByteArray() : unusedGroup();
            for (const QByteArray &l : lines)
                m_added << (group.isEmpty() ? l : group + l.mid(oldGroup.size()));
        }
    }

    // A number's line goes with what its group says about it alone (a label, the program's notes).
    void dropWithLabels(size_t tel)
    {
        Line &l = m_lines[tel];
        l.kept = false;
        if (l.group.isEmpty())
            return;
        const bool shared = std::any_of(m_lines.begin(), m_lines.end(), [&](const Line &o) {
            return o.kept && o.group == l.group && !o.name.startsWith("X-");
        });
        if (shared)
            return;
        for (Line &o : m_lines)
            if (o.group == l.group)
                o.kept = false;
    }

    // Folded at 75 octets; a line that is not UTF-8 (a card kept in another charset) goes out
    // byte for byte.
    static void appendLine(QByteArray &out, const QByteArray &line)
    {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString text = utf8.decode(line);
        if (!utf8.hasError()) {
            appendFolded(out, text);
            return;
        }
        // Pieces of 74 bytes plus the leading space of a continuation make 75. A line of 150 bytes
        // goes out as 74, 74 and 2.
        for (qsizetype pos = 0; pos < line.size(); pos += 74) {
            if (pos > 0)
                out += ' ';
            out += line.mid(pos, 74);
            out += "\r\n";
        }
    }

    // References, so both entries must outlive the object; mergeIntoCard() uses it within one
    // expression.
    const Contact &m_before, &m_now;
    Contact m_whole;
    std::array<bool, FieldCount> m_changed{};
    std::vector<Line> m_lines;
    // New lines, already escaped and not yet folded, written just before END.
    QList<QByteArray> m_added;
    bool m_v4 = false;
};

} // namespace

QByteArray newCard(const Contact &entry, const QString &uid)
{
    QByteArray out;
    appendVCard(out, entry, VCardVersion::V4, uid);
    return out;
}

// Even with no field changed the text may differ from the card given, since lines are folded anew
// and anything from END on is replaced by a plain END line.
QByteArray mergeIntoCard(const QByteArray &card, const Contact &before, const Contact &now)
{
    return Merge(card, before, now).result();
}

// The property name must match in upper case, while the value may be in any case and have blanks
// around it.
bool isGroupCard(const VCard &card)
{
    for (const VProperty &p : card.properties)
        if ((p.name == QLatin1String("KIND") || p.name == QLatin1String("X-ADDRESSBOOKSERVER-KIND"))
            && p.text().trimmed().compare(QLatin1String("group"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Fields apart by US, numbers after RS, a number's parts apart by US; a separator inside a value
// is written as ESC and its letter, ESC itself as ESC ESC.
namespace {
const QChar kUnit(0x1f), kRecord(0x1e), kEscape(0x1b);

// ESC itself goes out as ESC and the letter e. With every separator in a value escaped, a bare one
// in the result is always a real boundary, which is what lets different entries give different
// texts.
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

// Splits and unescapes in one pass, so a separator that comes out of an escape does not split. A
// code other than u or r reads as ESC, a lone ESC at the very end is kept as it is, and empty text
// gives one empty part.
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

// Fields come first, then one record per number with its four parts. Numbers are written in list
// order, so the same numbers in another order give another text.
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
            // The escape is copied whole, not decoded: splitEscaped() decodes it later. Decoding
            // here would turn an escaped US into a bare one, which would then split a value in
            // two.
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
    // Missing fields stay as a new Contact has them and surplus ones are ignored, so a text with a
    // different number of fields can still be read.
    for (int f = 0; f < FieldCount && f < fields.size(); ++f)
        c.fields[size_t(f)] = fields.at(f);
    for (qsizetype r = 1; r < records.size(); ++r) {
        const QStringList n = splitEscaped(records.at(r), kUnit);
        // value() gives an empty string for a part that is not there, so a short record still
        // makes a number.
        c.numbers.push_back({n.value(0), n.value(1), n.value(2), n.value(3)});
    }
    return c;
}

} // namespace carddav
