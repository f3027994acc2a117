#include "Contacts.h"

#include "store/Schema.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <string_view>

namespace interchange {

QString fieldName(int field) { return store::entryColumns().at(size_t(field) + 1).name; }

QString displayNumber(const QString &number, const QString &extension)
{
    QString text = number.size() == 10
        ? QStringLiteral("(%1) %2-%3").arg(number.left(3), number.mid(3, 3), number.mid(6))
        : number.size() == 7 ? number.left(3) + QLatin1Char('-') + number.mid(3) : number;
    if (!extension.isEmpty())
        text += QStringLiteral(" x") + extension;
    return text;
}

NormalisedNumber normaliseNumber(const QString &text)
{
    NormalisedNumber result;
    QString s = text.trimmed();
    if (s.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
        s = s.mid(4);
    // URI parameters: ";ext=12" is the extension, the others say nothing the phone book keeps.
    QStringList parts = s.split(QLatin1Char(';'));
    s = parts.takeFirst();
    for (const QString &p : parts)
        if (p.trimmed().startsWith(QLatin1String("ext="), Qt::CaseInsensitive))
            result.extension = p.trimmed().mid(4).trimmed();
    static const QRegularExpression extension(
        QStringLiteral("^(.*?\\d[^A-Za-z]*?)\\s*(?:ext\\.?|extension|x|#)\\s*(\\S+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = extension.match(s);
    if (m.hasMatch()) {
        s = m.captured(1);
        result.extension = m.captured(2);
    }
    static const QRegularExpression allowed(QStringLiteral("^[0-9 ()+./-]*$"));
    if (!allowed.match(s).hasMatch()) {
        result.reason = QStringLiteral("not a phone number");
        return result;
    }
    QString digits;
    for (const QChar c : s)
        if (c.isDigit())
            digits += c;
    const bool international = s.trimmed().startsWith(QLatin1Char('+'));
    if (digits.size() == 11 && digits.startsWith(QLatin1Char('1')))
        digits.remove(0, 1);
    else if (international) {
        result.reason = QStringLiteral("not a North American number");
        return result;
    }
    if (digits.size() != 10 && digits.size() != 7) {
        result.reason = digits.isEmpty() ? QStringLiteral("no digits") : QStringLiteral("neither 7 nor 10 digits");
        return result;
    }
    static const QRegularExpression extDigits(QStringLiteral("^[0-9]{1,5}$"));
    if (!result.extension.isEmpty() && !extDigits.match(result.extension).hasMatch()) {
        result.reason = QStringLiteral("the extension is not 1 to 5 digits");
        return result;
    }
    result.ok = true;
    result.number = digits;
    return result;
}

namespace {
// The phone types and the words that name them, the most particular first: a work fax is a fax.
struct TypeWords {
    const char *type;
    const char *words[3]; // more than one, or none
};
const TypeWords kTypeWords[] = {{"Fax", {"fax"}},           {"Pager", {"pager"}},
                                {"Cellular", {"cell", "mobile", "iphone"}}, {"Car", {"car"}},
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
    return typeNamedBy([&](QLatin1String word) { return tel.hasType(QString(word)); });
}

namespace {
// The type one word of a label names: a type's own word, Apple's names of a place and a fax, or
// "Other" for a word that says no more than that it is a phone; "" for any other word.
QString typeOfWord(const QString &word)
{
    const QString type = typeNamedBy([&](QLatin1String w) { return word.compare(w, Qt::CaseInsensitive) == 0; });
    if (type != QLatin1String("Other"))
        return type;
    for (const char *fax : {"homefax", "workfax", "otherfax"})
        if (word.compare(QLatin1String(fax), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Fax");
    for (const char *plain : {"voice", "phone", "tel", "other", "cellular"})
        if (word.compare(QLatin1String(plain), Qt::CaseInsensitive) == 0)
            return plain == std::string_view("cellular") ? QStringLiteral("Cellular") : QStringLiteral("Other");
    return QString();
}

QStringList wordsOf(const QString &label)
{
    static const QRegularExpression between(QStringLiteral("[^\\p{L}\\p{N}]+"));
    return label.split(between, Qt::SkipEmptyParts);
}
} // namespace

QString phoneTypeOfLabel(const QString &label)
{
    const QStringList words = wordsOf(label);
    return typeNamedBy([&](QLatin1String w) {
        const QString type = typeOfWord(QString(w));
        return std::any_of(words.begin(), words.end(), [&](const QString &word) { return typeOfWord(word) == type; });
    });
}

bool isPhoneTypeLabel(const QString &label)
{
    const QStringList words = wordsOf(label);
    return std::all_of(words.begin(), words.end(), [](const QString &word) { return !typeOfWord(word).isEmpty(); });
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
            value = n.number.size() == 10
                ? QStringLiteral("tel:+1-%1-%2-%3").arg(n.number.left(3), n.number.mid(3, 3), n.number.mid(6))
                : QStringLiteral("tel:%1-%2").arg(n.number.left(3), n.number.mid(3));
            if (!n.extension.isEmpty())
                value += QStringLiteral(";ext=") + n.extension;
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
