#include "NumberText.h"

#include "PhoneFormat.h"
#include "store/FieldValues.h"
#include "store/Schema.h"

#include <phonenumbers/phonenumberutil.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <optional>
#include <set>
#include <string>

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

QString asciiDigits(QStringView text)
{
    QString digits;
    for (const QChar c : text)
        if (isAsciiDigit(c))
            digits += c;
    return digits;
}

namespace {

constexpr int kNorthAmericanDigits = 10;

int numberColumnSize()
{
    static const int size = store::columnSize(store::numberColumns(), QStringLiteral("PhoneNumber"));
    return size;
}

int extensionColumnSize()
{
    static const int size = store::columnSize(store::numberColumns(), QStringLiteral("Extension"));
    return size;
}

const PhoneNumberUtil &util() { return *PhoneNumberUtil::GetInstance(); }

bool allAsciiDigits(QStringView text)
{
    for (const QChar c : text)
        if (!isAsciiDigit(c))
            return false;
    return !text.isEmpty();
}

// The calling codes the library knows; by the plan's design none is the beginning of another.
const std::set<int> &callingCodes()
{
    static const std::set<int> codes = [] {
        std::set<int> c;
        util().GetSupportedCallingCodes(&c);
        return c;
    }();
    return codes;
}

// How many of the digits after a "+" are a calling code the library knows; 0 for none.
int callingCodeLength(const QString &digits)
{
    if (digits.startsWith(QLatin1Char('0'))) // no code begins with 0 (and "01" is no 1)
        return 0;
    for (int length = 1; length <= 3 && length < digits.size(); ++length)
        if (callingCodes().count(digits.left(length).toInt()) != 0)
            return length;
    return 0;
}

// Longer than any plan's numbers after the calling code, and than 64 bits hold.
constexpr int kLongestNational = 17;

// The number that "+" and these digits stand for, put together without the library's text
// parser, which takes some tens of microseconds a number where an import reads thousands.
std::optional<PhoneNumber> fromDigits(const QString &digits)
{
    if (const int length = callingCodeLength(digits); length > 0) {
        const int code = digits.left(length).toInt();
        const QString national = digits.mid(length);
        if (national.size() > kLongestNational)
            return std::nullopt;
        PhoneNumber n;
        n.set_country_code(code);
        n.set_national_number(national.toULongLong());
        // Some plans' numbers begin with a 0 (Italy's 06 ...): kept as the library's parser keeps it.
        int zeros = 0;
        while (zeros < national.size() - 1 && national.at(zeros) == QLatin1Char('0'))
            ++zeros;
        if (zeros > 0) {
            n.set_italian_leading_zero(true);
            if (zeros > 1)
                n.set_number_of_leading_zeros(zeros);
        }
        return n;
    }
    return std::nullopt;
}

// Why the library does not take n as a number of its country, or "" when it does.
QString doubtAbout(const PhoneNumber &n, NumberCheck check)
{
    const QString code = QStringLiteral("+%1").arg(n.country_code());
    switch (util().IsPossibleNumberWithReason(n)) {
    case PhoneNumberUtil::IS_POSSIBLE:
    case PhoneNumberUtil::IS_POSSIBLE_LOCAL_ONLY:
        break;
    case PhoneNumberUtil::INVALID_COUNTRY_CODE:
        return QCoreApplication::translate("NumberText", "no country has this calling code");
    case PhoneNumberUtil::TOO_SHORT:
        return QCoreApplication::translate("NumberText", "too short for %1").arg(code);
    case PhoneNumberUtil::TOO_LONG:
        return QCoreApplication::translate("NumberText", "too long for %1").arg(code);
    case PhoneNumberUtil::INVALID_LENGTH:
        return QCoreApplication::translate("NumberText", "not a length in use for %1").arg(code);
    }
    if (check == NumberCheck::Valid && !util().IsValidNumber(n))
        return QCoreApplication::translate("NumberText", "not a number in use for %1").arg(code);
    return QString();
}

QString format(const PhoneNumber &n, PhoneNumberUtil::PhoneNumberFormat form)
{
    std::string out;
    util().Format(n, form, &out);
    return QString::fromStdString(out);
}

// The number part of a text that begins with "+": its stored form, or why it is not taken.
void readInternational(const QString &text, NumberCheck check, ReadNumber &r)
{
    const QString digits = asciiDigits(text);
    if (digits.isEmpty()) {
        r.reason = QCoreApplication::translate("NumberText", "no digits");
        return;
    }
    // +1 is North America: stored as the ten digits the number box and the list know.
    if (digits.startsWith(QLatin1Char('1'))) {
        if (digits.size() != 1 + kNorthAmericanDigits) {
            r.reason = QCoreApplication::translate("NumberText", "not 10 digits after +1");
            return;
        }
        r.number = digits.mid(1);
        r.ok = true;
        return;
    }
    if (const int code = callingCodeLength(digits); code > 0 && digits.size() - code > kLongestNational) {
        r.reason = QCoreApplication::translate("NumberText", "too long for +%1").arg(digits.left(code));
        return;
    }
    QString why;
    std::optional<PhoneNumber> number = fromDigits(digits);
    if (number)
        why = doubtAbout(*number, check);
    if (!number || !why.isEmpty()) {
        // Written forms that the digits alone do not give, such as the trunk 0 of "+44 (0)20 7946 0958".
        PhoneNumber parsed;
        if (util().Parse(text.toStdString(), "ZZ", &parsed) == PhoneNumberUtil::NO_PARSING_ERROR
            && parsed.country_code() != 1) {
            const QString again = doubtAbout(parsed, check);
            if (again.isEmpty())
                number = parsed;
            if (why.isEmpty() || again.isEmpty())
                why = again;
        }
    }
    if (!why.isEmpty() || !number) {
        r.reason = why.isEmpty() ? QCoreApplication::translate("NumberText", "no country has this calling code") : why;
        return;
    }
    const QString e164 = format(*number, PhoneNumberUtil::E164);
    if (e164.size() > numberColumnSize()) {
        r.reason =
            QCoreApplication::translate("NumberText", "more than the %1 digits after + that the phone book keeps")
                .arg(numberColumnSize() - 1);
        return;
    }
    r.number = e164;
    r.ok = true;
}

} // namespace

ReadNumber readNumber(const QString &text, NumberCheck check)
{
    ReadNumber r;
    QStringList dropped;
    QString s = text.trimmed();
    if (s.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
        s = s.mid(4);

    // After the number: URI parameters (";ext=12" is the extension; the others hold nothing the
    // phone book keeps), and a phone's pauses and waits ("," and ";") before the digits it dials
    // once connected, which are the extension.
    QStringList parts = s.split(QLatin1Char(';'));
    QString number = parts.takeFirst();
    QString dialled;
    static const QRegularExpression parameter(QStringLiteral("^\\s*([A-Za-z][A-Za-z0-9-]*)\\s*=(.*)$"));
    for (const QString &p : parts) {
        const QRegularExpressionMatch m = parameter.match(p);
        if (!m.hasMatch())
            dialled += QLatin1Char(';') + p;
        else if (m.captured(1).compare(QLatin1String("ext"), Qt::CaseInsensitive) == 0 && r.extension.isEmpty())
            r.extension = m.captured(2).trimmed();
        else
            dropped << p.trimmed();
    }
    if (const qsizetype pause = number.indexOf(QLatin1Char(',')); pause >= 0) {
        dialled.prepend(number.mid(pause));
        number.truncate(pause);
    }
    if (!dialled.isEmpty()) {
        qsizetype from = 0;
        while (from < dialled.size()
               && (dialled.at(from) == QLatin1Char(',') || dialled.at(from) == QLatin1Char(';')
                   || dialled.at(from).isSpace()))
            ++from;
        qsizetype to = from;
        while (to < dialled.size() && isAsciiDigit(dialled.at(to)))
            ++to;
        QString rest = dialled.mid(to).trimmed();
        if (rest == QLatin1String("#")) // the key that ends an extension
            rest.clear();
        if (to > from && r.extension.isEmpty())
            r.extension = dialled.mid(from, to - from);
        else if (to > from)
            rest.prepend(dialled.mid(from, to - from));
        if (!rest.isEmpty())
            dropped << rest;
    }

    // A written extension: "x12", "x 12", "ext. 12", "extension 12", "#12".
    static const QRegularExpression written(
        QStringLiteral("^(.*?\\d[^A-Za-z]*?)\\s*(?:extension|ext\\.?|x|#)\\s*(\\S+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = written.match(number); m.hasMatch()) {
        number = m.captured(1);
        if (r.extension.isEmpty())
            r.extension = m.captured(2);
        else
            dropped << m.captured(2);
    }

    // Digits, a "+" first, and the marks people write between groups: blanks and dashes of any kind.
    for (QChar &c : number) {
        if (c.isSpace())
            c = QLatin1Char(' ');
        else if (c.category() == QChar::Punctuation_Dash || c == QChar(0x2212))
            c = QLatin1Char('-');
    }
    number = number.trimmed();
    static const QRegularExpression allowed(QStringLiteral("^\\+?[0-9 ().\\-/]*$"));
    if (!allowed.match(number).hasMatch()) {
        r.reason = QCoreApplication::translate("NumberText", "not a phone number");
        return r;
    }
    if (number.startsWith(QLatin1Char('+'))) {
        readInternational(number, check, r);
        if (!r.ok)
            return r;
    } else {
        QString digits = asciiDigits(number);
        if (digits.size() == 1 + kNorthAmericanDigits && digits.startsWith(QLatin1Char('1')))
            digits.remove(0, 1); // the long-distance 1
        if (digits.size() != kNorthAmericanDigits && digits.size() != 7) {
            r.reason = digits.isEmpty() ? QCoreApplication::translate("NumberText", "no digits")
                : digits.size() > kNorthAmericanDigits
                ? QCoreApplication::translate("NumberText", "more than 10 digits without a + and a country code")
                : QCoreApplication::translate("NumberText", "neither 7 nor 10 digits");
            return r;
        }
        r.number = digits;
        r.ok = true;
    }
    if (!r.extension.isEmpty() && !(allAsciiDigits(r.extension) && r.extension.size() <= extensionColumnSize())) {
        r.ok = false;
        r.number.clear();
        r.reason =
            QCoreApplication::translate("NumberText", "the extension is not 1 to %1 digits").arg(extensionColumnSize());
        return r;
    }
    r.dropped = dropped.join(QStringLiteral(", "));
    return r;
}

bool isInternationalNumber(const QString &number) { return number.startsWith(QLatin1Char('+')); }

QString storedNumber(const QString &value)
{
    return store::firstCharacters(value, isInternationalNumber(value) ? numberColumnSize() : kNorthAmericanDigits);
}

namespace {
std::optional<PhoneNumber> storedInternational(const QString &number)
{
    if (!isInternationalNumber(number) || !allAsciiDigits(QStringView(number).mid(1)))
        return std::nullopt;
    return fromDigits(number.mid(1));
}

// The number in one of the library's written forms, or, where that form would write other
// digits than the stored ones (it drops Mexico's former mobile 1), the calling code and the
// rest ungrouped, so that the text always reads back as the number stored.
QString written(const QString &number, PhoneNumberUtil::PhoneNumberFormat form, const QString &separator)
{
    const std::optional<PhoneNumber> n = storedInternational(number);
    if (!n)
        return number;
    QString text = format(*n, form);
    if (asciiDigits(text) == QStringView(number).mid(1))
        return text;
    const int code = callingCodeLength(number.mid(1));
    return QLatin1Char('+') + number.mid(1, code) + separator + number.mid(1 + code);
}
} // namespace

QString internationalForm(const QString &number)
{
    return written(number, PhoneNumberUtil::INTERNATIONAL, QStringLiteral(" "));
}

QString writtenNumber(const QString &number, const QString &extension)
{
    const bool known = isInternationalNumber(number) || number.size() == kNorthAmericanDigits || number.size() == 7;
    QString text = known ? FormatPhoneNumber(number) : number;
    if (!extension.isEmpty())
        text += QStringLiteral(" x") + extension;
    return text;
}

QString telUri(const QString &number, const QString &extension)
{
    QString uri;
    if (isInternationalNumber(number)) {
        uri = written(number, PhoneNumberUtil::RFC3966, QStringLiteral("-"));
        if (!uri.startsWith(QLatin1String("tel:")))
            uri.prepend(QStringLiteral("tel:"));
    } else if (number.size() == kNorthAmericanDigits) {
        uri = QStringLiteral("tel:+1-%1-%2-%3").arg(number.left(3), number.mid(3, 3), number.mid(6));
    } else {
        uri = QStringLiteral("tel:%1-%2").arg(number.left(3), number.mid(3));
    }
    if (!extension.isEmpty())
        uri += QStringLiteral(";ext=") + extension;
    return uri;
}
