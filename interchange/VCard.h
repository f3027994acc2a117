#pragma once
// The vCard grammar (2.1, 3.0 and 4.0) in one place: content lines in, cards of decoded
// properties out, and the other way round. Knows nothing of phone books. Reading is one pass
// over the bytes, whatever they hold: no step looks back over what it has read.
#include "FormatError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace interchange {

// A value's parts between the separators that no backslash escapes, each still escaped; at most
// `most` of them (the last keeps the rest whole), all when most < 0. Text or bytes alike: the
// separator and the backslash are ASCII, never part of a longer character in UTF-8.
inline char16_t unitAt(const QString &text, qsizetype i) { return text.at(i).unicode(); }
inline char16_t unitAt(const QByteArray &bytes, qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); }
template <typename Text> QList<Text> splitUnescaped(const Text &value, char16_t separator, qsizetype most = -1)
{
    QList<Text> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (unitAt(value, i) == u'\\') {
            ++i; // the escaped character, whatever it is
        } else if (unitAt(value, i) == separator && (most < 0 || parts.size() + 1 < most)) {
            parts << value.sliced(start, i - start);
            start = i + 1;
        }
    }
    parts << value.sliced(start);
    return parts;
}

// A property's parameters in the order written; a name may come more than once (TYPE).
class VParams : public std::vector<std::pair<QString, QString>> {
public:
    void insert(const QString &key, const QString &value) { emplace_back(key, value); }
    QStringList values(const QString &key) const; // in the order written
};

struct VProperty {
    QString group; // "item1" of "item1.TEL", upper case; "" when none
    QString name;  // upper case
    // In the order written; names upper case, ENCODING values upper case, TYPE values split at
    // commas and as written (a free label keeps its letters).
    VParams params;
    QString value; // charset and QUOTED-PRINTABLE decoded, still escaped

    bool hasType(QStringView type) const; // in any letter case, e.g. "CELL"
    bool hasType(QLatin1String type) const;
    QStringList types() const;               // every TYPE value
    QString param(const QString &key) const; // the first value of a parameter, "" when none
    QString text() const;                    // the value unescaped
    // Split at unescaped ';', each unescaped; at most `most` of them, the last holding the rest.
    QStringList components(qsizetype most = -1) const;
};

struct VCard {
    QString version; // "2.1", "3.0", "4.0" or as written
    int line = 0;    // where its BEGIN stands, from 1
    std::vector<VProperty> properties;
    const VProperty *first(const QString &name) const;
};

// Reads the cards of vCard text one at a time. FormatError when the text is not vCard text or a
// card has no END (found when it is reached: the cards before it have been handed out).
class VCardReader {
public:
    // A UTF-8 byte order mark is passed over; tick is called every 64 KiB or so.
    explicit VCardReader(QByteArrayView data, Tick tick = {});
    bool next(VCard &card); // false after the last card
    // The same a step at a time, no card kept: a card begins (at cardLine()), a property of it
    // (in property), the card ends, or the text does.
    enum class Step { Begin, Property, End, Done };
    Step step(VProperty &property);
    int cardLine() const { return m_cardLine; }
    qint64 position() const { return m_pos; } // bytes read so far
    // Some value was neither UTF-8 nor named its charset: it was read as Windows-1252.
    bool readWindows1252() const { return m_windows1252; }

    // The next content line, folded lines joined, and the line it begins on; false at the end.
    bool nextContentLine(QByteArray &line, int &number);

private:
    bool nextLine(QByteArrayView &line, int &number);
    qsizetype physicalEnd(qsizetype from) const; // where the line beginning at from ends (its '\n' or the end)
    QByteArrayView physicalLine(qsizetype from, qsizetype end) const; // without CR and LF

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    int m_physical = 0; // lines read so far
    bool m_inCard = false;
    int m_nested = 0; // cards inside a card (2.1's AGENT), passed over
    int m_cards = 0;
    int m_cardLine = 0;
    bool m_windows1252 = false;
    QByteArray m_line; // a content line joined from several, kept for its capacity
    Tick m_tick;
    qsizetype m_nextTick = 0;
};

// Every card of a file at once (a sync reads one card at a time). FormatError as above.
std::vector<VCard> readVCards(const QByteArray &data);

QString unescapeText(const QString &value);
QString escapeText(const QString &text);

// The content lines of vCard text, folded lines joined; and where a line's value begins (its
// first ':' outside quotes), -1 when it has none.
QList<QByteArray> contentLines(const QByteArray &data);
int valueColonOf(const QByteArray &line);

// Appends one content line, folded at 75 octets, ending in CRLF.
void appendFolded(QByteArray &out, const QString &line);

} // namespace interchange
