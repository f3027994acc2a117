#pragma once
// The vCard grammar (2.1, 3.0 and 4.0) in one place: content lines in, cards of decoded
// properties out, and the other way round. Knows nothing of phone books.
#include <QByteArray>
#include <QMultiHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace interchange {

struct VProperty {
    QString group;                        // "item1" of "item1.TEL", upper case; "" when none
    QString name;                         // upper case
    QMultiHash<QString, QString> params;  // names upper case; TYPE values split at commas, upper case
    QString value;                        // charset and QUOTED-PRINTABLE decoded, still escaped

    bool hasType(const QString &type) const; // upper-case type, e.g. "CELL"
    QString text() const;                    // the value unescaped
    QStringList components() const;          // split at unescaped ';', each unescaped
};

struct VCard {
    QString version;  // "2.1", "3.0", "4.0" or as written
    int line = 0;     // where its BEGIN stands, from 1
    std::vector<VProperty> properties;
    const VProperty *first(const QString &name) const;
};

// Reads every card of a file. FormatError when the file is not vCard text or a card has no END.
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
