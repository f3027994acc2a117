#include "PhoneNumberEdit.h"

MaskedDigitsEdit::MaskedDigitsEdit(const QString &mask, std::vector<int> places, QWidget *parent)
    : QLineEdit(parent), m_places(std::move(places))
{
    setInputMask(mask);
}

QString MaskedDigitsEdit::rawValue() const
{
    const QString shown = displayText();
    QString value;
    for (int p : m_places)
        value += p < shown.size() ? shown.at(p) : QLatin1Char(' ');
    return value;
}

void MaskedDigitsEdit::setRawValue(const QString &value)
{
    // Lay the characters into the pattern as shown, literals in between.
    QString shown = displayText();
    if (shown.isEmpty()) {
        setText(QString());
        shown = displayText();
    }
    for (size_t i = 0; i < m_places.size(); ++i) {
        const QChar c = int(i) < value.size() ? value.at(int(i)) : QLatin1Char(' ');
        if (m_places[i] < shown.size())
            shown[m_places[i]] = c.isDigit() ? c : QLatin1Char(' ');
    }
    setText(shown);
}

PhoneNumberEdit::PhoneNumberEdit(QWidget *parent)
    : MaskedDigitsEdit(QStringLiteral("(999) 000-0000; "), {1, 2, 3, 6, 7, 8, 10, 11, 12, 13}, parent)
{
    setMaxLength(14);
}

QString PhoneNumberEdit::value() const
{
    const QString raw = rawValue();
    int start = 0;
    while (start < raw.size() && raw.at(start) == QLatin1Char(' '))
        ++start;
    return raw.mid(start);
}

void PhoneNumberEdit::setValue(const QString &value)
{
    setRawValue(value.left(10).rightJustified(10, QLatin1Char(' ')));
}

bool PhoneNumberEdit::complete() const
{
    const QString raw = rawValue();
    for (int i = 3; i < raw.size(); ++i)
        if (!raw.at(i).isDigit())
            return false;
    return true;
}

ZipCodeEdit::ZipCodeEdit(QWidget *parent)
    : MaskedDigitsEdit(QStringLiteral("00000-9999; "), {0, 1, 2, 3, 4, 6, 7, 8, 9}, parent)
{
}

QString ZipCodeEdit::value() const
{
    QString raw = rawValue();
    while (raw.endsWith(QLatin1Char(' ')))
        raw.chop(1);
    return raw;
}

void ZipCodeEdit::setValue(const QString &value)
{
    setRawValue(value);
}
