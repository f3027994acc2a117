#include "PhoneNumberEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

MaskedDigitsEdit::MaskedDigitsEdit(const QString &pattern, std::vector<int> places, QWidget *parent)
    : QLineEdit(parent), m_pattern(pattern), m_places(std::move(places))
{
    setMaxLength(int(pattern.size()));
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    QLineEdit::setText(m_pattern);
}

QString MaskedDigitsEdit::rawValue() const
{
    const QString shown = text();
    QString value;
    for (int p : m_places)
        value += p < shown.size() ? shown.at(p) : QLatin1Char(' ');
    return value;
}

void MaskedDigitsEdit::setRawValue(const QString &value)
{
    QString shown = m_pattern;
    for (size_t i = 0; i < m_places.size(); ++i) {
        const QChar c = int(i) < value.size() ? value.at(int(i)) : QLatin1Char(' ');
        shown[m_places[i]] = c.isDigit() ? c : QLatin1Char(' ');
    }
    QLineEdit::setText(shown);
    setCursorPosition(m_places.empty() ? 0 : m_places.front());
}

int MaskedDigitsEdit::placeAtOrAfter(int position) const
{
    for (size_t i = 0; i < m_places.size(); ++i)
        if (m_places[i] >= position)
            return int(i);
    return -1;
}

int MaskedDigitsEdit::placeBefore(int position) const
{
    for (int i = int(m_places.size()) - 1; i >= 0; --i)
        if (m_places[size_t(i)] < position)
            return i;
    return -1;
}

void MaskedDigitsEdit::setPlace(int place, QChar c)
{
    QString shown = text();
    shown[m_places[size_t(place)]] = c;
    QLineEdit::setText(shown);
    setModified(true); // an edit by the user, as typing would mark it
}

void MaskedDigitsEdit::putDigit(QChar digit)
{
    const int place = placeAtOrAfter(cursorPosition());
    if (place < 0) {
        QApplication::beep();
        return;
    }
    setPlace(place, digit);
    const int next = place + 1 < int(m_places.size()) ? m_places[size_t(place) + 1] : int(m_pattern.size());
    setCursorPosition(next);
}

void MaskedDigitsEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        for (const QChar c : QApplication::clipboard()->text())
            if (c.isDigit())
                putDigit(c);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace: {
        const int place = placeBefore(cursorPosition());
        if (place >= 0) {
            setPlace(place, QLatin1Char(' '));
            setCursorPosition(m_places[size_t(place)]);
        }
        return;
    }
    case Qt::Key_Delete: {
        const int place = placeAtOrAfter(cursorPosition());
        if (place >= 0) {
            const int at = cursorPosition();
            setPlace(place, QLatin1Char(' '));
            setCursorPosition(at);
        }
        return;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isDigit()) {
        putDigit(typed.at(0));
        return;
    }
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QApplication::beep(); // only digits go into a digit place
        return;
    }
    // Tab, Enter, Esc and shortcuts go on to the dialog and the window.
    event->ignore();
}

PhoneNumberEdit::PhoneNumberEdit(QWidget *parent)
    : MaskedDigitsEdit(QStringLiteral("(   )    -    "), {1, 2, 3, 6, 7, 8, 10, 11, 12, 13}, parent)
{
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

ZipCodeEdit::ZipCodeEdit(QWidget *parent) : MaskedDigitsEdit(QStringLiteral("     -    "), {0, 1, 2, 3, 4, 6, 7, 8, 9}, parent) {}

QString ZipCodeEdit::value() const
{
    QString raw = rawValue();
    while (raw.endsWith(QLatin1Char(' ')))
        raw.chop(1);
    return raw;
}

void ZipCodeEdit::setValue(const QString &value) { setRawValue(value); }
