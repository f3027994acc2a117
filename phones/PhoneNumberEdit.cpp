#include "PhoneNumberEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

QString InvalidInputMessage() { return QStringLiteral("Invalid input value.  Use escape key to abandon changes"); }

MaskedDigitsEdit::MaskedDigitsEdit(const QString &pattern, std::vector<int> places, QWidget *parent)
    : QLineEdit(parent), m_pattern(pattern), m_places(std::move(places))
{
    setMaxLength(int(pattern.size()));
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    QLineEdit::setText(m_pattern);
    m_revertTo = rawValue();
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
    m_revertTo = rawValue();
}

bool MaskedDigitsEdit::complete() const
{
    const QString raw = rawValue();
    for (int i = m_requiredFirst; i < m_requiredFirst + m_requiredCount && i < raw.size(); ++i)
        if (!raw.at(i).isDigit())
            return false;
    return true;
}

bool MaskedDigitsEdit::blank() const { return rawValue().trimmed().isEmpty(); }

void MaskedDigitsEdit::revert()
{
    QString shown = m_pattern;
    for (size_t i = 0; i < m_places.size() && int(i) < m_revertTo.size(); ++i)
        shown[m_places[i]] = m_revertTo.at(int(i));
    setShown(shown);
    setModified(false);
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

int MaskedDigitsEdit::endOfValue() const
{
    const QString shown = text();
    for (int i = int(m_places.size()) - 1; i >= 0; --i)
        if (shown.at(m_places[size_t(i)]) != QLatin1Char(' '))
            return size_t(i) + 1 < m_places.size() ? m_places[size_t(i) + 1] : int(m_pattern.size());
    return m_places.empty() ? 0 : m_places.front();
}

void MaskedDigitsEdit::setShown(const QString &shown)
{
    QLineEdit::setText(shown);
    setModified(true); // an edit by the user, as typing would mark it
}

void MaskedDigitsEdit::clearPlaces(int from, int to)
{
    QString shown = text();
    for (int p : m_places)
        if (p >= from && p < to)
            shown[p] = QLatin1Char(' ');
    setShown(shown);
}

bool MaskedDigitsEdit::clearSelection()
{
    if (!hasSelectedText())
        return false;
    const int start = selectionStart();
    clearPlaces(start, start + selectionLength());
    setCursorPosition(start);
    return true;
}

void MaskedDigitsEdit::putDigit(QChar digit)
{
    const int place = placeAtOrAfter(cursorPosition());
    if (place < 0) {
        QApplication::beep();
        return;
    }
    QString shown = text();
    shown[m_places[size_t(place)]] = digit;
    setShown(shown);
    const int next = size_t(place) + 1 < m_places.size() ? m_places[size_t(place) + 1] : int(m_pattern.size());
    setCursorPosition(next);
}

void MaskedDigitsEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A click right of the pattern puts the cursor where typing goes on, as in a plain box
    // a click after the text puts it at the text's end.
    if (!hasSelectedText() && !m_places.empty() && cursorPosition() > m_places.back())
        setCursorPosition(endOfValue());
}

void MaskedDigitsEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) {
        QApplication::clipboard()->setText(hasSelectedText() ? selectedText() : displayText());
        if (event->matches(QKeySequence::Cut))
            clearSelection();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        clearSelection();
        const QString pasted = QApplication::clipboard()->text();
        for (const QChar c : pasted) {
            if (!c.isDigit())
                continue;
            if (placeAtOrAfter(cursorPosition()) < 0) {
                QApplication::beep(); // more digits than places
                break;
            }
            putDigit(c);
        }
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace: {
        if (clearSelection())
            return;
        const int place = placeBefore(cursorPosition());
        if (place >= 0) {
            QString shown = text();
            shown[m_places[size_t(place)]] = QLatin1Char(' ');
            setShown(shown);
            setCursorPosition(m_places[size_t(place)]);
        }
        return;
    }
    case Qt::Key_Delete: {
        if (clearSelection())
            return;
        const int place = placeAtOrAfter(cursorPosition());
        if (place >= 0) {
            const int at = cursorPosition();
            QString shown = text();
            shown[m_places[size_t(place)]] = QLatin1Char(' ');
            setShown(shown);
            setCursorPosition(at);
        }
        return;
    }
    case Qt::Key_Escape:
        if (revertible()) {
            revert(); // the first Esc abandons the box's changes; the next one reaches the dialog
            return;
        }
        event->ignore();
        return;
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
    if (typed.size() == 1 && typed.at(0).isDigit() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        clearSelection();
        putDigit(typed.at(0));
        return;
    }
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QApplication::beep(); // only digits go into a digit place
        return;
    }
    // Tab, Enter and shortcuts go on to the dialog and the window.
    event->ignore();
}

PhoneNumberEdit::PhoneNumberEdit(QWidget *parent)
    : MaskedDigitsEdit(QStringLiteral("(   )    -    "), {1, 2, 3, 6, 7, 8, 10, 11, 12, 13}, parent)
{
    setRequiredPlaces(3, 7);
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

ZipCodeEdit::ZipCodeEdit(QWidget *parent) : MaskedDigitsEdit(QStringLiteral("     -    "), {0, 1, 2, 3, 4, 6, 7, 8, 9}, parent)
{
    setRequiredPlaces(0, 5);
}

QString ZipCodeEdit::value() const
{
    QString raw = rawValue();
    while (raw.endsWith(QLatin1Char(' ')))
        raw.chop(1);
    return raw;
}

void ZipCodeEdit::setValue(const QString &value) { setRawValue(value); }
