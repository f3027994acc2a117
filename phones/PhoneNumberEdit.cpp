#include "PhoneNumberEdit.h"

#include "NumberText.h"
#include "PhoneFormat.h"
#include "store/FieldValues.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QKeyEvent>

QString InvalidInputMessage()
{
    return QCoreApplication::translate("PhoneNumberEdit", "Invalid input value.  Use escape key to abandon changes");
}

MaskedDigitsEdit::MaskedDigitsEdit(const QString &pattern, std::vector<int> places, QWidget *parent)
    : QLineEdit(parent), m_pattern(pattern), m_places(std::move(places))
{
    setMaxLength(int(pattern.size()));
    // Every place as wide as a digit, so that the pattern does not shift as its blanks fill.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (font().pointSizeF() > 0)
        fixed.setPointSizeF(font().pointSizeF());
    setFont(fixed);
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

void MaskedDigitsEdit::pasteText(const QString &text)
{
    clearSelection();
    for (const QChar c : text) {
        if (!c.isDigit())
            continue;
        if (placeAtOrAfter(cursorPosition()) < 0) {
            QApplication::beep(); // more digits than places
            break;
        }
        putDigit(c);
    }
}

int MaskedDigitsEdit::placesFrom(int position) const
{
    const int first = placeAtOrAfter(position);
    return first < 0 ? 0 : int(m_places.size()) - first;
}

void MaskedDigitsEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // A middle click pastes the selection (X11) through the box's own paste, never as raw text.
    if (event->button() == Qt::MiddleButton) {
        if (QApplication::clipboard()->supportsSelection() && !isReadOnly())
            pasteText(QApplication::clipboard()->text(QClipboard::Selection));
        return;
    }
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
        pasteText(QApplication::clipboard()->text());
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

namespace {
// "+", at most 13 digits and the blanks between their groups, with room to spare for typing.
constexpr int kInternationalLength = 24;

// The marks people write between a number's groups.
bool isGroupMark(QChar c)
{
    return c.isSpace() || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('-')
        || c == QLatin1Char('.') || c == QLatin1Char('/') || c.category() == QChar::Punctuation_Dash;
}

// Where the written form of a number goes on with its extension: "x12", a phone's pause ",,12".
bool startsExtension(QChar c)
{
    return c == QLatin1Char('x') || c == QLatin1Char('X') || c == QLatin1Char(',') || c == QLatin1Char(';')
        || c == QLatin1Char('#');
}

bool onlyDigitsAndMarks(const QString &text)
{
    for (const QChar c : text)
        if (!isAsciiDigit(c) && !isGroupMark(c))
            return false;
    return true;
}

// A "+" and the digits of text, its group marks as single blanks: "+44 (0)20-7946" gives "+44 0 20 7946".
QString internationalEntry(const QString &text)
{
    QString out = QStringLiteral("+");
    for (const QChar c : text) {
        if (isAsciiDigit(c))
            out += c;
        else if (isGroupMark(c) && !out.endsWith(QLatin1Char(' ')) && out.size() > 1)
            out += QLatin1Char(' ');
    }
    return out.trimmed();
}

// A pasted text as a message names it: its first line, not too long.
QString quoted(const QString &text)
{
    QString line = text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    if (store::characterCount(line) > 40)
        line = store::firstCharacters(line, 40) + QStringLiteral("...");
    return QLatin1Char('"') + line + QLatin1Char('"');
}
} // namespace

PhoneNumberEdit::PhoneNumberEdit(QWidget *parent)
    : MaskedDigitsEdit(QStringLiteral("(   )    -    "), {1, 2, 3, 6, 7, 8, 10, 11, 12, 13}, parent)
{
    setRequiredPlaces(3, 7);
    m_shownAfterSet = text();
}

QString PhoneNumberEdit::value() const
{
    if (m_international) {
        const ReadNumber read = readNumber(text());
        return read.ok ? read.number : QString(text()).remove(QLatin1Char(' '));
    }
    const QString raw = rawValue();
    int start = 0;
    while (start < raw.size() && raw.at(start) == QLatin1Char(' '))
        ++start;
    return raw.mid(start);
}

void PhoneNumberEdit::setValue(const QString &value)
{
    m_setValue = value;
    m_international = isInternationalNumber(value);
    if (m_international) {
        setMaxLength(kInternationalLength);
        QLineEdit::setText(FormatPhoneNumber(value));
        setCursorPosition(0);
    } else {
        setMaxLength(patternLength());
        setRawValue(value.left(10).rightJustified(10, QLatin1Char(' ')));
    }
    m_shownAfterSet = text();
}

bool PhoneNumberEdit::blank() const
{
    return m_international ? asciiDigits(text()).isEmpty() : MaskedDigitsEdit::blank();
}

QString PhoneNumberEdit::problem() const
{
    if (blank())
        return QString();
    if (!m_international)
        return complete() ? QString() : InvalidInputMessage();
    const ReadNumber read = readNumber(text(), NumberCheck::Valid);
    if (read.ok)
        return QString();
    return QCoreApplication::translate("PhoneNumberEdit",
                                       "Invalid international number: %1.  Use escape key to abandon changes")
        .arg(read.reason);
}

void PhoneNumberEdit::showInternational(const QString &shown)
{
    m_international = true;
    setMaxLength(kInternationalLength);
    setShown(shown);
    setCursorPosition(int(shown.size()));
}

void PhoneNumberEdit::showNorthAmerican(const QString &digits, bool fromTheRight)
{
    m_international = false;
    setMaxLength(patternLength());
    const QString raw = fromTheRight ? digits.right(10).rightJustified(10, QLatin1Char(' '))
                                     : digits.left(10).leftJustified(10, QLatin1Char(' '));
    setRawValue(raw);
    setModified(true);
    setCursorPosition(endOfValue());
}

bool PhoneNumberEdit::blankBesideSelection() const
{
    const QString shown = text();
    const int from = hasSelectedText() ? selectionStart() : 0;
    const int to = hasSelectedText() ? selectionStart() + selectionLength() : 0;
    for (int i = 0; i < shown.size(); ++i)
        if ((i < from || i >= to) && isAsciiDigit(shown.at(i)))
            return false;
    return true;
}

void PhoneNumberEdit::pasteText(const QString &pasted)
{
    if (pasted.trimmed().isEmpty())
        return; // nothing to paste
    const ReadNumber read = readNumber(pasted);
    if (read.ok) {
        if (isInternationalNumber(read.number)) {
            showInternational(internationalForm(read.number));
        } else if (read.number.size() == 10 || m_international) {
            showNorthAmerican(read.number, true); // a whole number replaces what the box held
        } else {
            // Seven digits are the number after its area code: an area code in the box stays.
            clearSelection();
            showNorthAmerican(rawValue().left(3) + read.number, false);
        }
        if (!read.extension.isEmpty())
            emit extensionPasted(read.extension);
        if (!read.dropped.isEmpty())
            emit said(tr("Pasted without %1, which the phone book does not keep.").arg(read.dropped));
        return;
    }
    const QString trimmed = pasted.trimmed();
    if (trimmed.startsWith(QLatin1Char('+')) && onlyDigitsAndMarks(trimmed.mid(1))) {
        // An international number not yet right: shown as it is, to be mended here; leaving the box says why.
        showInternational(internationalEntry(trimmed));
        return;
    }
    if (!trimmed.startsWith(QLatin1Char('+')) && onlyDigitsAndMarks(trimmed)) {
        // Part of a number (an area code, a few digits): into the places from the cursor, as typed.
        const QString digits = asciiDigits(trimmed);
        if (m_international) {
            insertInternational(digits);
            return;
        }
        const int room = hasSelectedText() ? placesFrom(selectionStart()) : placesFrom(cursorPosition());
        if (!digits.isEmpty() && digits.size() <= room) {
            clearSelection();
            for (const QChar c : digits)
                putDigit(c);
            return;
        }
    }
    emit said(QStringLiteral("%1 was not pasted: %2.").arg(quoted(pasted), read.reason));
}

void PhoneNumberEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteText(QApplication::clipboard()->text());
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // The first Esc abandons the box's changes; the next one reaches the dialog.
        if (text() == m_shownAfterSet) {
            event->ignore();
            return;
        }
        setValue(m_setValue);
        return;
    }
    if (m_international) {
        internationalKey(event);
        return;
    }
    const QString typed = event->text();
    const bool plain =
        typed.size() == 1 && typed.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && typed.at(0) == QLatin1Char('+') && blankBesideSelection()) {
        showInternational(QStringLiteral("+"));
        return;
    }
    if (plain && isGroupMark(typed.at(0)))
        return; // the pattern writes its own marks: "617-555-1236" typed as written gives the number
    if (plain && startsExtension(typed.at(0)) && !blank()) {
        emit extensionTyped();
        return;
    }
    // A number typed with its long-distance 1 first fills the box with the 1: the eleventh digit
    // shows the 1 was not part of it, and the box takes the ten that follow it.
    if (plain && isAsciiDigit(typed.at(0)) && !hasSelectedText() && placeAtOrAfter(cursorPosition()) < 0 && complete()
        && rawValue().startsWith(QLatin1Char('1')) && !rawValue().contains(QLatin1Char(' '))) {
        showNorthAmerican(rawValue().mid(1) + typed, false);
        return;
    }
    MaskedDigitsEdit::keyPressEvent(event);
}

void PhoneNumberEdit::internationalKey(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool plain =
        typed.size() == 1 && typed.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool editing = event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Copy)
        || event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::MoveToStartOfLine)
        || event->matches(QKeySequence::MoveToEndOfLine) || event->matches(QKeySequence::SelectStartOfLine)
        || event->matches(QKeySequence::SelectEndOfLine) || event->matches(QKeySequence::DeleteStartOfWord)
        || event->matches(QKeySequence::DeleteEndOfWord);
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        plainKeyPress(event);
        afterInternationalEdit();
        return;
    default:
        break;
    }
    if (editing) {
        plainKeyPress(event);
        afterInternationalEdit();
        return;
    }
    if (!plain) {
        event->ignore(); // Tab, Enter and shortcuts go on to the dialog and the window
        return;
    }
    const QChar c = typed.at(0);
    // Digits and blanks go in after the "+"; the marks people write between groups as blanks.
    if (isAsciiDigit(c)) {
        insertInternational(typed);
    } else if (isGroupMark(c)) {
        insertInternational(QStringLiteral(" "));
    } else if (startsExtension(c) && !blank()) {
        emit extensionTyped();
    } else {
        QApplication::beep(); // only digits and blanks go into an international number
    }
}

void PhoneNumberEdit::insertInternational(const QString &digitsOrBlank)
{
    if (!hasSelectedText() && cursorPosition() == 0 && text().startsWith(QLatin1Char('+')))
        setCursorPosition(1);
    if (digitsOrBlank == QLatin1String(" ")
        && (hasSelectedText() || cursorPosition() <= 1 || text().left(cursorPosition()).endsWith(QLatin1Char(' '))))
        return; // one blank between groups, none before the first
    insert(digitsOrBlank);
    afterInternationalEdit();
}

void PhoneNumberEdit::afterInternationalEdit()
{
    if (text().startsWith(QLatin1Char('+')))
        return;
    // The "+" was taken out: what is left, if it fits, is typed into the North American pattern.
    const QString digits = asciiDigits(text());
    if (digits.size() <= 10)
        showNorthAmerican(digits, false);
}

void PhoneNumberEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_international && event->button() != Qt::MiddleButton) {
        plainMouseRelease(event);
        return;
    }
    MaskedDigitsEdit::mouseReleaseEvent(event);
}

void PhoneNumberEdit::focusOutEvent(QFocusEvent *event)
{
    // Left with a number it may keep, the box shows it as it will be stored: grouped for its
    // country, or (+1) in the North American pattern. A lone "+" is no number.
    if (m_international && problem().isEmpty()) {
        const bool modified = isModified();
        const ReadNumber read = readNumber(text());
        if (blank())
            showNorthAmerican(QString(), true);
        else if (read.ok && isInternationalNumber(read.number))
            QLineEdit::setText(internationalForm(read.number));
        else if (read.ok)
            showNorthAmerican(read.number, true);
        setModified(modified);
    }
    MaskedDigitsEdit::focusOutEvent(event);
}

ZipCodeEdit::ZipCodeEdit(QWidget *parent) : MaskedDigitsEdit(QStringLiteral("     -    "), {0, 1, 2, 3, 4, 6, 7, 8, 9}, parent)
{
    setRequiredPlaces(0, 5);
}

namespace {
// Digits in the ZIP's places, as the pattern shows them: five, a hyphen or not, four more or none;
// blanks for empty places.
bool FitsZipPattern(const QString &value)
{
    QString places = value;
    if (places.size() > 5 && places.at(5) == QLatin1Char('-'))
        places.remove(5, 1);
    if (places.size() > 9)
        return false;
    for (const QChar c : places)
        if (!isAsciiDigit(c) && c != QLatin1Char(' ')) // the places take 0 to 9 only
            return false;
    return true;
}
} // namespace

QString ZipCodeEdit::value() const
{
    if (m_plain)
        return text();
    QString raw = rawValue();
    while (raw.endsWith(QLatin1Char(' ')))
        raw.chop(1);
    return raw;
}

void ZipCodeEdit::setValue(const QString &value)
{
    if (FitsZipPattern(value)) {
        m_plain = false;
        m_plainValue.clear();
        setMaxLength(patternLength());
        setRawValue(QString(value).remove(QLatin1Char('-')));
    } else {
        m_plainValue = value;
        showPlain(value);
    }
}

void ZipCodeEdit::showPlain(const QString &value)
{
    m_plain = true;
    setMaxLength(32767); // as stored, never cut
    QLineEdit::setText(value);
    setCursorPosition(0);
    MaskedDigitsEdit::markSaved();
}

void ZipCodeEdit::toPattern()
{
    m_plain = false;
    setMaxLength(patternLength());
    setRawValue(QString());
    setModified(true);
}

void ZipCodeEdit::markSaved()
{
    if (!m_plain)
        m_plainValue.clear();
    MaskedDigitsEdit::markSaved();
}

void ZipCodeEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_plain) {
        const int key = event->key();
        const bool edits = key == Qt::Key_Backspace || key == Qt::Key_Delete || event->matches(QKeySequence::Paste)
            || event->matches(QKeySequence::Cut)
            || (!event->text().isEmpty() && event->text().at(0).isPrint()
                && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
        if (!edits) {
            plainKeyPress(event); // moving, selecting and copying as in any box
            return;
        }
        toPattern();
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete || event->matches(QKeySequence::Cut))
            return; // the value shown is gone: the pattern is empty
    } else if (event->key() == Qt::Key_Escape && !m_plainValue.isEmpty()) {
        // The value shown plainly comes back, as it is stored.
        showPlain(m_plainValue);
        setModified(false);
        return;
    }
    MaskedDigitsEdit::keyPressEvent(event);
}

void ZipCodeEdit::pasteText(const QString &text)
{
    if (m_plain)
        toPattern();
    MaskedDigitsEdit::pasteText(text);
}
