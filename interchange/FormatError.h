#pragma once
// Reading a contacts file: the error that stops it (the import then keeps nothing), and how a
// reader says how far it has come.
#include <QString>
#include <functional>
#include <stdexcept>

namespace interchange {

class FormatError : public std::runtime_error {
public:
    explicit FormatError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Called now and then with the bytes of the file read so far; it may throw to stop the reading.
using Tick = std::function<void(qint64 bytesDone)>;

} // namespace interchange
