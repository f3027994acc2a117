#pragma once
// How the bytes of a contacts file become text: as the byte order mark says when there is one,
// else UTF-8 when they are UTF-8, else Windows-1252 (what Outlook and other Windows programs
// write), never without a word.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace interchange {

enum class TextEncoding { Utf8, Windows1252 };

struct PreparedText {
    QByteArray bytes; // UTF-8 or Windows-1252, without a byte order mark
    TextEncoding encoding = TextEncoding::Utf8;
    QString said; // what the summary says of it: "" for UTF-8, else a sentence naming the encoding
};

// Takes the file's bytes (moved in, so that a text in UTF-16 or UTF-32 costs no more than its
// UTF-8 copy). bytesOnly: the caller decodes each value itself (vCard values may name a charset),
// so only a byte order mark is acted on.
PreparedText prepareText(QByteArray data, bool bytesOnly = false);

QString decodeText(QByteArrayView bytes, TextEncoding encoding);
QString fromWindows1252(QByteArrayView bytes);

// What the summary says of vCard values read as Windows-1252.
QString valuesReadAsWindows1252();

} // namespace interchange
