#include "Contacts.h"

#include "phones/NumberText.h"
#include "store/Schema.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <string_view>

namespace interchange {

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
    const char *words[3]; // more than one, or none
};
const TypeWords kTypeWords[] = {{"Fax", {"fax"}},
                                {"Pager", {"pager"}},
                                {"Cellular", {"cell", "mobile", "iphone"}},
                                {"Car", {"car"}},
                                {"Business", {"work", "business"}},
                                {"Home", {"home"}}};
constexpr int kTypes = int(std::size(kTypeWords));

// A type's name, made once: every number of a type shares it.
const QString &typeName(int type)
{
    static const std::array<QString, kTypes + 1> names = [] {
        std::array<QString, kTypes + 1> n;
        for (int i = 0; i < kTypes; ++i)
            n[size_t(i)] = QString::fromLatin1(kTypeWords[i].type);
        n[kTypes] = QStringLiteral("Other");
        return n;
    }();
    return names[size_t(type)];
}

template <class Names> const QString &typeNamedBy(Names names)
{
    for (int i = 0; i < kTypes; ++i)
        for (const char *word : kTypeWords[i].words)
            if (word && names(QLatin1String(word)))
                return typeName(i);
    return typeName(kTypes);
}

// The type one word of a label names (its index in kTypeWords): a type's own word, or Apple's
// name of a place and a fax; kTypes for a word that says no more than that it is a phone; -1 for
// any other word.
int typeOfWord(QStringView word)
{
    for (int i = 0; i < kTypes; ++i)
        for (const char *w : kTypeWords[i].words)
            if (w && word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
                return i;
    for (const char *fax : {"homefax", "workfax", "otherfax"})
        if (word.compare(QLatin1String(fax), Qt::CaseInsensitive) == 0)
            return 0;
    for (const char *plain : {"voice", "phone", "tel", "other", "cellular"})
        if (word.compare(QLatin1String(plain), Qt::CaseInsensitive) == 0)
            return plain == std::string_view("cellular") ? 2 : kTypes;
    return -1;
}
} // namespace

QString phoneTypeOf(const VProperty &tel)
{
    return typeNamedBy([&](QLatin1String word) { return tel.hasType(word); });
}

PhoneLabel phoneLabel(const QString &label)
{
    QStringView text = QStringView(label).trimmed();
    // Apple marks the names it gives: "_$!<Mobile>!$_"; the names a user types stand bare.
    if (text.startsWith(QLatin1String("_$!<")) && text.endsWith(QLatin1String(">!$_")))
        text = text.sliced(4, text.size() - 8).trimmed();
    if (text.isEmpty())
        return {};
    // The label's words, runs of letters and digits: the most particular type any of them names,
    // and whether every one of them names a type.
    int best = kTypes;
    bool onlyTypeWords = true;
    for (qsizetype i = 0; i < text.size();) {
        while (i < text.size() && !text.at(i).isLetterOrNumber())
            ++i;
        const qsizetype start = i;
        while (i < text.size() && text.at(i).isLetterOrNumber())
            ++i;
        if (i == start)
            break;
        const int type = typeOfWord(text.sliced(start, i - start));
        if (type < 0)
            onlyTypeWords = false;
        else
            best = std::min(best, type);
    }
    return {best == kTypes ? QString() : typeName(best), onlyTypeWords ? QString() : text.toString()};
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
