#pragma once
// Edit boxes with a fixed pattern of digit places and literals, as the user sees it:
// "(   )    -    " for a phone number, "     -    " for a ZIP code. Digits overwrite the
// place at the cursor and skip the literals; other characters are not taken. The value is
// the characters of the digit places only, a blank for an empty place.
#include <QLineEdit>
#include <vector>

class MaskedDigitsEdit : public QLineEdit {
    Q_OBJECT
public:
    MaskedDigitsEdit(const QString &pattern, std::vector<int> places, QWidget *parent = nullptr);
    QString rawValue() const;               // one character per digit place
    void setRawValue(const QString &value); // one character per digit place; anything but a digit is a blank

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int placeAtOrAfter(int position) const; // index into m_places, or -1
    int placeBefore(int position) const;
    void putDigit(QChar digit);
    void setPlace(int place, QChar c);

    QString m_pattern;
    std::vector<int> m_places;
};

// The phone number box: three optional area-code digits, seven required. Its value drops the
// literals and the blanks at its front; a value put into it is laid from the right end, so
// seven digits show with a blank area code.
class PhoneNumberEdit : public MaskedDigitsEdit {
    Q_OBJECT
public:
    explicit PhoneNumberEdit(QWidget *parent = nullptr);
    QString value() const;
    void setValue(const QString &value);
    bool complete() const; // every required place filled
};

// The ZIP box: five digits, a literal hyphen, four optional digits. Its text is the digits
// without the hyphen, with the trailing empty places left off.
class ZipCodeEdit : public MaskedDigitsEdit {
    Q_OBJECT
public:
    explicit ZipCodeEdit(QWidget *parent = nullptr);
    QString value() const;
    void setValue(const QString &value);
};
