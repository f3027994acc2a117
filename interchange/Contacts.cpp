#include "Contacts.h"

#include "FormatError.h"
#include "phones/NumberText.h"
#include "store/Schema.h"

#include <QHash>
#include <QRegularExpression>

namespace interchange {

QString fieldName(int field) { return store::entryColumns().at(size_t(field) + 1).name; }

QString displayNumber(const QString &number, const QString &extension) { return writtenNumber(number, extension); }

NormalisedNumber normaliseNumber(const QString &text)
{
    const ReadNumber read = readNumber(text);
    return {read.ok, read.number, read.extension, read.reason, read.dropped};
}

namespace {
// The phone types and the words that name them, the most particular first: a work fax is a fax.
struct TypeWords {
    const char *type;
    const char *words[2]; // a second one or none
};
const TypeWords kTypeWords[] = {{"Fax", {"fax"}},           {"Pager", {"pager"}},
                                {"Cellular", {"cell", "mobile"}}, {"Car", {"car"}},
                                {"Business", {"work", "business"}}, {"Home", {"home"}}};

template <class Names> QString typeNamedBy(Names names)
{
    for (const TypeWords &t : kTypeWords)
        for (const char *word : t.words)
            if (word && names(QLatin1String(word)))
                return QLatin1String(t.type);
    return QStringLiteral("Other");
}
} // namespace

QString phoneTypeOf(const VProperty &tel)
{
    return typeNamedBy([&](QLatin1String word) { return tel.hasType(QString(word).toUpper()); });
}

namespace {

QString labelOf(const Contact &c, const QString &fallback)
{
    QString name = (c.fields[FirstName] + QLatin1Char(' ') + c.fields[LastName]).trimmed();
    if (!name.isEmpty())
        return name;
    if (!c.fields[Company].isEmpty())
        return c.fields[Company];
    if (!c.fields[EMailAddress].isEmpty())
        return c.fields[EMailAddress];
    return fallback;
}

bool holdsNothing(const Contact &c)
{
    for (const QString &f : c.fields)
        if (!f.trimmed().isEmpty())
            return false;
    return c.numbers.empty();
}

void appendToComment(Contact &c, const QString &text)
{
    const int room = store::entryColumns().at(Comment + 1).size;
    const QString joined = c.fields[Comment].isEmpty() ? text : c.fields[Comment] + QStringLiteral("; ") + text;
    if (joined.size() <= room)
        c.fields[Comment] = joined;
}

void addNumber(Contact &c, const QString &text, const QString &type, const QString &notes,
               QStringList &notImported)
{
    const NormalisedNumber n = normaliseNumber(text);
    if (!n.ok) {
        notImported << QStringLiteral("%1: %2 (%3)").arg(c.label, text.trimmed(), n.reason);
        return;
    }
    // The phone book keeps a number and extension once per entry.
    for (const ContactNumber &have : c.numbers)
        if (have.number == n.number && have.extension == n.extension)
            return;
    c.numbers.push_back({n.number, n.extension, type, notes});
}

} // namespace

std::vector<Contact> contactsFromCards(const std::vector<VCard> &cards, ReadProblems &problems,
                                       bool extraEmailsInComment)
{
    std::vector<Contact> contacts;
    contacts.reserve(cards.size());
    for (const VCard &card : cards) {
        Contact c;
        QStringList emails;
        const VProperty *fn = nullptr;
        bool haveName = false, haveAddress = false;
        for (const VProperty &p : card.properties) {
            if (p.name == QLatin1String("N") && !haveName) {
                const QStringList n = p.components();
                c.fields[LastName] = n.value(0).trimmed();
                c.fields[FirstName] = n.value(1).trimmed();
                haveName = true;
            } else if (p.name == QLatin1String("FN")) {
                fn = &p;
            } else if (p.name == QLatin1String("ORG") && c.fields[Company].isEmpty()) {
                c.fields[Company] = p.components().value(0).trimmed();
            } else if (p.name == QLatin1String("ADR") && !haveAddress) {
                const QStringList a = p.components();
                QStringList street = a.value(2).split(QLatin1Char('\n'));
                c.fields[Address1] = street.takeFirst().trimmed();
                QStringList rest;
                for (const QString &s : street)
                    rest << s.trimmed();
                for (int i : {1, 0})
                    if (!a.value(i).trimmed().isEmpty())
                        rest << a.value(i).trimmed();
                c.fields[Address2] = rest.join(QStringLiteral(", "));
                c.fields[City] = a.value(3).trimmed();
                c.fields[State] = a.value(4).trimmed();
                c.fields[Zip] = a.value(5).trimmed();
                haveAddress = true;
            } else if (p.name == QLatin1String("EMAIL")) {
                if (!p.text().trimmed().isEmpty())
                    emails << p.text().trimmed();
            } else if (p.name == QLatin1String("NOTE") && c.fields[Comment].isEmpty()) {
                c.fields[Comment] = p.text();
            }
        }
        if (!haveName && fn) {
            const QString full = fn->text().trimmed();
            if (full != c.fields[Company]) {
                const qsizetype space = full.lastIndexOf(QLatin1Char(' '));
                c.fields[LastName] = space < 0 ? full : full.mid(space + 1);
                c.fields[FirstName] = space < 0 ? QString() : full.left(space).trimmed();
            }
        }
        if (!emails.isEmpty())
            c.fields[EMailAddress] = emails.takeFirst();
        if (extraEmailsInComment)
            for (const QString &e : emails)
                appendToComment(c, e);
        c.label = labelOf(c, QStringLiteral("the card on line %1").arg(card.line));
        for (const VProperty &p : card.properties) {
            if (p.name != QLatin1String("TEL"))
                continue;
            QString notes;
            if (!p.group.isEmpty())
                for (const VProperty &q : card.properties)
                    if (q.group == p.group && q.name == QLatin1String("X-ONDREVO-NOTES"))
                        notes = q.text();
            addNumber(c, p.text(), phoneTypeOf(p), notes, problems.numbersNotImported);
        }
        if (holdsNothing(c)) {
            problems.skipped << QStringLiteral("the card on line %1: it holds no name, company, address or number")
                                    .arg(card.line);
            continue;
        }
        contacts.push_back(std::move(c));
    }
    return contacts;
}

namespace {

struct CsvColumn {
    int field = -1;    // a Field, or -1 for a phone column
    QString phoneType; // for a phone column; "" when a "Phone N - Type" column says it
    int typeColumn = -1;
    bool fullName = false;
};

// Column names as the program and the common exports (mail clients, web mail, phones) write them.
const QHash<QString, int> &fieldNames()
{
    static const QHash<QString, int> names = [] {
        QHash<QString, int> h;
        for (int f = 0; f < FieldCount; ++f)
            h.insert(fieldName(f).toLower(), f);
        const std::pair<const char *, int> more[] = {
            {"last name", LastName}, {"surname", LastName}, {"family name", LastName},
            {"first name", FirstName}, {"given name", FirstName},
            {"company", Company}, {"company name", Company}, {"organization", Company},
            {"organisation", Company}, {"organization 1 - name", Company},
            {"business street", Address1}, {"home street", Address1}, {"street", Address1},
            {"address", Address1}, {"address 1", Address1}, {"street address", Address1},
            {"address 1 - street", Address1}, {"work address", Address1}, {"home address", Address1},
            {"business street 2", Address2}, {"home street 2", Address2}, {"address 2", Address2},
            {"business city", City}, {"home city", City}, {"address 1 - city", City}, {"work city", City},
            {"business state", State}, {"home state", State}, {"region", State}, {"province", State},
            {"address 1 - region", State}, {"work state", State},
            {"business postal code", Zip}, {"home postal code", Zip}, {"postal code", Zip}, {"zip code", Zip},
            {"address 1 - postal code", Zip}, {"work zip", Zip}, {"home zip", Zip},
            {"e-mail address", EMailAddress}, {"email address", EMailAddress}, {"email", EMailAddress},
            {"e-mail", EMailAddress}, {"e-mail 1 - value", EMailAddress}, {"primary email", EMailAddress},
            {"email 1", EMailAddress}, {"e-mail 1", EMailAddress},
            {"notes", Comment}, {"note", Comment}, {"comments", Comment},
        };
        for (const auto &[name, field] : more)
            h.insert(QString::fromLatin1(name), field);
        return h;
    }();
    return names;
}

const QHash<QString, QString> &phoneNames()
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> h;
        const std::pair<const char *, const char *> list[] = {
            {"business", "Business"}, {"business phone", "Business"}, {"business phone 2", "Business"},
            {"work phone", "Business"}, {"company main phone", "Business"}, {"work", "Business"},
            {"car", "Car"}, {"car phone", "Car"},
            {"cellular", "Cellular"}, {"mobile phone", "Cellular"}, {"mobile", "Cellular"},
            {"cell phone", "Cellular"}, {"cell", "Cellular"}, {"cellular phone", "Cellular"},
            {"fax", "Fax"}, {"business fax", "Fax"}, {"home fax", "Fax"}, {"other fax", "Fax"}, {"fax number", "Fax"},
            {"home", "Home"}, {"home phone", "Home"}, {"home phone 2", "Home"},
            {"pager", "Pager"},
            {"other", "Other"}, {"other phone", "Other"}, {"primary phone", "Other"}, {"phone", "Other"},
            {"telephone", "Other"}, {"phone number", "Other"}, {"assistant's phone", "Other"},
            {"callback", "Other"}, {"radio phone", "Other"},
        };
        for (const auto &[name, type] : list)
            h.insert(QString::fromLatin1(name), QString::fromLatin1(type));
        return h;
    }();
    return names;
}

QString typeFromWord(const QString &word)
{
    const QString w = word.toLower();
    return typeNamedBy([&](QLatin1String name) { return w.contains(name); });
}

} // namespace

std::vector<Contact> contactsFromCsv(const CsvTable &table, ReadProblems &problems)
{
    const QStringList &header = table.rows.front();
    std::vector<CsvColumn> columns(size_t(header.size()));
    bool known = false;
    static const QRegularExpression googlePhone(QStringLiteral("^phone (\\d+) - value$"));
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QString name = header.at(i).trimmed().toLower();
        CsvColumn &col = columns[size_t(i)];
        if (fieldNames().contains(name)) {
            col.field = fieldNames().value(name);
        } else if (phoneNames().contains(name)) {
            col.phoneType = phoneNames().value(name);
        } else if (const QRegularExpressionMatch m = googlePhone.match(name); m.hasMatch()) {
            col.typeColumn = int(header.indexOf(QStringLiteral("Phone %1 - Type").arg(m.captured(1)), 0));
            for (qsizetype j = 0; j < header.size(); ++j)
                if (header.at(j).trimmed().toLower() == QStringLiteral("phone %1 - type").arg(m.captured(1)))
                    col.typeColumn = int(j);
            col.phoneType = QStringLiteral("Other");
        } else if (name == QLatin1String("name") || name == QLatin1String("display name")
                   || name == QLatin1String("full name")) {
            col.fullName = true;
        } else {
            continue;
        }
        known = true;
    }
    if (!known)
        throw FormatError(QStringLiteral("The header row names no column the program knows (such as LastName, "
                                         "First Name, Company, E-mail Address or Mobile Phone)."));
    std::vector<Contact> contacts;
    contacts.reserve(table.rows.size());
    for (size_t r = 1; r < table.rows.size(); ++r) {
        const QStringList &row = table.rows[r];
        Contact c;
        QString fullName;
        for (size_t i = 0; i < columns.size(); ++i) {
            const CsvColumn &col = columns[i];
            const QString value = row.at(qsizetype(i));
            if (col.field >= 0) {
                QString &f = c.fields[size_t(col.field)];
                if (f.isEmpty())
                    f = col.field == Comment ? value : value.trimmed();
            } else if (col.fullName && fullName.isEmpty()) {
                fullName = value.trimmed();
            }
        }
        if (c.fields[LastName].isEmpty() && c.fields[FirstName].isEmpty() && !fullName.isEmpty()) {
            const qsizetype space = fullName.lastIndexOf(QLatin1Char(' '));
            c.fields[LastName] = space < 0 ? fullName : fullName.mid(space + 1);
            c.fields[FirstName] = space < 0 ? QString() : fullName.left(space).trimmed();
        }
        c.label = labelOf(c, QStringLiteral("the row on line %1").arg(table.lines[r]));
        for (size_t i = 0; i < columns.size(); ++i) {
            const CsvColumn &col = columns[i];
            if (col.phoneType.isEmpty())
                continue;
            const QString type = col.typeColumn >= 0 ? typeFromWord(row.at(col.typeColumn)) : col.phoneType;
            // A cell may hold several numbers, one a line (" ::: " in Google's exports); "; " starts a note.
            QString cell = row.at(qsizetype(i));
            cell.replace(QLatin1String(" ::: "), QLatin1String("\n"));
            for (const QString &line : cell.split(QLatin1Char('\n'))) {
                if (line.trimmed().isEmpty())
                    continue;
                const qsizetype note = line.indexOf(QLatin1String("; "));
                addNumber(c, note < 0 ? line : line.left(note), type, note < 0 ? QString() : line.mid(note + 2),
                          problems.numbersNotImported);
            }
        }
        if (holdsNothing(c)) {
            problems.skipped << QStringLiteral("the row on line %1: it holds no name, company, address or number")
                                    .arg(table.lines[r]);
            continue;
        }
        contacts.push_back(std::move(c));
    }
    return contacts;
}

namespace {
QString vcardType(const QString &phoneType, VCardVersion version)
{
    static const QHash<QString, QString> types = {
        {QStringLiteral("Business"), QStringLiteral("work")}, {QStringLiteral("Car"), QStringLiteral("car")},
        {QStringLiteral("Cellular"), QStringLiteral("cell")}, {QStringLiteral("Fax"), QStringLiteral("fax")},
        {QStringLiteral("Home"), QStringLiteral("home")},     {QStringLiteral("Pager"), QStringLiteral("pager")},
    };
    const QString t = types.value(phoneType, QStringLiteral("voice"));
    return version == VCardVersion::V3 ? t.toUpper() : t;
}
} // namespace

void appendVCard(QByteArray &out, const Contact &c, VCardVersion version, const QString &uid)
{
    const bool v4 = version == VCardVersion::V4;
    const auto &f = c.fields;
    out += "BEGIN:VCARD\r\n";
    out += v4 ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n";
    appendFolded(out, QStringLiteral("UID:") + uid);
    const QString full = (f[FirstName] + QLatin1Char(' ') + f[LastName]).trimmed();
    appendFolded(out, QStringLiteral("FN:") + escapeText(full.isEmpty() ? f[Company] : full));
    appendFolded(out, QStringLiteral("N:%1;%2;;;").arg(escapeText(f[LastName]), escapeText(f[FirstName])));
    if (!f[Company].isEmpty())
        appendFolded(out, QStringLiteral("ORG:") + escapeText(f[Company]));
    if (!(f[Address1].isEmpty() && f[Address2].isEmpty() && f[City].isEmpty() && f[State].isEmpty()
          && f[Zip].isEmpty())) {
        const QString street = f[Address2].isEmpty() ? f[Address1] : f[Address1] + QLatin1Char('\n') + f[Address2];
        appendFolded(out, QStringLiteral("ADR:;;%1;%2;%3;%4;")
                              .arg(escapeText(street), escapeText(f[City]), escapeText(f[State]), escapeText(f[Zip])));
    }
    if (!f[EMailAddress].isEmpty())
        appendFolded(out, QStringLiteral("EMAIL:") + escapeText(f[EMailAddress]));
    if (!f[Comment].isEmpty())
        appendFolded(out, QStringLiteral("NOTE:") + escapeText(f[Comment]));
    int item = 0;
    for (const ContactNumber &n : c.numbers) {
        // A number's note travels in its group, as address books keep a label beside a number.
        const QString group = n.notes.isEmpty() ? QString() : QStringLiteral("item%1.").arg(++item);
        QString value;
        if (v4) {
            value = telUri(n.number, n.extension);
            appendFolded(out, group + QStringLiteral("TEL;VALUE=uri;TYPE=%1:%2").arg(vcardType(n.type, version), value));
        } else {
            appendFolded(out, group + QStringLiteral("TEL;TYPE=%1:%2")
                                          .arg(vcardType(n.type, version), displayNumber(n.number, n.extension)));
        }
        if (!group.isEmpty())
            appendFolded(out, group + QStringLiteral("X-ONDREVO-NOTES:") + escapeText(n.notes));
    }
    out += "END:VCARD\r\n";
}

QStringList csvHeader(const QStringList &phoneTypes)
{
    QStringList header;
    for (int f = 0; f < FieldCount; ++f)
        header << fieldName(f);
    return header + phoneTypes;
}

QStringList csvRow(const Contact &c, const QStringList &phoneTypes)
{
    QStringList row(c.fields.begin(), c.fields.end());
    for (const QString &type : phoneTypes) {
        QStringList lines;
        for (const ContactNumber &n : c.numbers)
            if (n.type == type)
                lines << (n.notes.isEmpty() ? displayNumber(n.number, n.extension)
                                            : displayNumber(n.number, n.extension) + QStringLiteral("; ") + n.notes);
        row << lines.join(QLatin1Char('\n'));
    }
    return row;
}

} // namespace interchange
