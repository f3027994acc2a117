#pragma once
// Edit boxes with a fixed pattern of digit places and literals, as the user sees it:
// "(   )    -    " for a phone number, "     -    " for a ZIP code. Digits overwrite the
// place at the cursor and skip the literals; other characters are not taken. A selection is
// replaced: typing clears the selected places and starts at the first of them. The value is
// the characters of the digit places only, a blank for an empty place.
#include <QLineEdit>
#include <vector>

// What a fixed-pattern box says when it is left with a required place empty.
QString InvalidInputMessage();

class MaskedDigitsEdit : public QLineEdit {
    Q_OBJECT
public:
    MaskedDigitsEdit(const QString &pattern, std::vector<int> places, QWidget *parent = nullptr);
    QString rawValue() const;               // one character per digit place
    void setRawValue(const QString &value); // one character per digit place; anything but a digit is a blank

    // Every place that must hold a digit holds one; an empty box counts as complete when
    // emptiness is allowed (the caller decides that with blankAllowed).
    bool complete() const;
    bool blank() const; // no digit in any place
    // Esc puts the box back to what it held when it was last set or saved (markSaved).
    bool revertible() const { return rawValue() != m_revertTo; }
    void revert();
    void markSaved() { m_revertTo = rawValue(); }

protected:
    // Places from this index on may stay empty.
    void setRequiredPlaces(int first, int count)
    {
        m_requiredFirst = first;
        m_requiredCount = count;
    }
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Ctrl+V, Shift+Insert and a middle click: the digits go into the places from the cursor.
    virtual void pasteText(const QString &text);
    // Keys and clicks as a plain line edit takes them, without the pattern (free text).
    void plainKeyPress(QKeyEvent *event) { QLineEdit::keyPressEvent(event); }
    void plainMouseRelease(QMouseEvent *event) { QLineEdit::mouseReleaseEvent(event); }

    int patternLength() const { return int(m_pattern.size()); }
    int placeAtOrAfter(int position) const; // index into m_places, or -1
    int placesFrom(int position) const;     // how many places there are from a text position on
    int endOfValue() const;                 // the position after the last filled place, or the first place
    void putDigit(QChar digit);
    bool clearSelection(); // false when nothing was selected
    void setShown(const QString &shown);

private:
    int placeBefore(int position) const;
    void clearPlaces(int from, int to); // text positions [from, to)

    QString m_pattern;
    std::vector<int> m_places;
    int m_requiredFirst = 0;
    int m_requiredCount = 0;
    QString m_revertTo;
};

// The phone number box: three optional area-code digits, seven required. Its value drops the
// literals and the blanks at its front; a value put into it is laid from the right end, so
// seven digits show with a blank area code.
//
// A "+" typed or pasted first switches it to international entry: plain text of a "+", digits
// and blanks, read by the one reading of phones/NumberText; its value is then the stored form
// ("+442079460958"). A whole number pasted replaces what the box held ("+1 (617) 555-1236" gives
// 6175551236), its extension goes to the extension box, and what a paste cannot take is said.
class PhoneNumberEdit : public MaskedDigitsEdit {
    Q_OBJECT
public:
    explicit PhoneNumberEdit(QWidget *parent = nullptr);
    QString value() const;
    void setValue(const QString &value); // a "+" first shows the number in international entry
    bool international() const { return m_international; }
    bool blank() const; // no digit in the box
    // What leaving the box as it is must say, or "" when it may be left: a North American number
    // with a required place empty, an international number the library does not know as one in use.
    QString problem() const;

signals:
    void extensionPasted(const QString &extension); // for the extension box
    void extensionTyped();             // "x" (or a phone's pause) typed after the number: the extension follows
    void said(const QString &message); // what a paste could not take, for the user to read

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void pasteText(const QString &text) override;

private:
    void showInternational(const QString &text); // switches to international entry, the cursor at the end
    void showNorthAmerican(const QString &digits, bool fromTheRight);
    void internationalKey(QKeyEvent *event);
    void insertInternational(const QString &digitsOrBlank); // at the cursor, after the "+"
    void afterInternationalEdit();                          // a text that lost its "+" goes back to the pattern
    bool blankBesideSelection() const;                      // no digit in the pattern but in the selected places

    bool m_international = false;
    QString m_setValue;      // what setValue put in, for Esc
    QString m_shownAfterSet; // and how the box showed it
};

// The ZIP box: five required digits, a literal hyphen, four optional digits. Its text is the
// digits without the hyphen, with the trailing empty places left off.
//
// A stored value that the pattern cannot show (a foreign postcode such as "WC2B 6AN", from an
// import or a sync) is shown as it is, and is its value, until the user edits the box: the first
// key that edits it empties the pattern and goes on as in any ZIP box; Esc shows it again.
class ZipCodeEdit : public MaskedDigitsEdit {
    Q_OBJECT
public:
    explicit ZipCodeEdit(QWidget *parent = nullptr);
    QString value() const;
    void setValue(const QString &value);
    bool plain() const { return m_plain; } // showing a stored value the pattern cannot show
    void markSaved();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void pasteText(const QString &text) override;

private:
    void showPlain(const QString &value);
    void toPattern(); // the user edits a value shown plainly: the pattern, empty

    bool m_plain = false;
    QString m_plainValue; // the value shown plainly when the box was last set or saved
};
