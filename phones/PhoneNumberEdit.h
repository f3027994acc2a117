#pragma once
// Edit boxes with an input pattern of digit places and literals. The value is the
// characters of the digit places only (literals left out), a blank for an empty place.
#include <QLineEdit>
#include <vector>

class MaskedDigitsEdit : public QLineEdit {
    Q_OBJECT
public:
    // mask: a Qt input mask whose fill character is a blank; places: positions of the digit places.
    MaskedDigitsEdit(const QString &mask, std::vector<int> places, QWidget *parent = nullptr);
    QString rawValue() const; // one character per digit place
    void setRawValue(const QString &value); // one character per digit place, blanks for empty places

protected:
    std::vector<int> m_places;
};

// The phone number box: "(999) 000-0000": three optional area-code digits, seven required.
// Its value drops the literals and the blanks at its front; a value put into it is laid
// from the right end, so seven digits show with a blank area code.
class PhoneNumberEdit : public MaskedDigitsEdit {
    Q_OBJECT
public:
    explicit PhoneNumberEdit(QWidget *parent = nullptr);
    QString value() const;
    void setValue(const QString &value);
    bool complete() const; // every required place filled
};

// The ZIP box: "00000-9999": five required digits, a literal hyphen, four optional digits.
// Its text is the digits without the hyphen, with the trailing empty places left off.
class ZipCodeEdit : public MaskedDigitsEdit {
    Q_OBJECT
public:
    explicit ZipCodeEdit(QWidget *parent = nullptr);
    QString value() const;
    void setValue(const QString &value);
};
