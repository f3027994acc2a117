#pragma once
// A contacts file that cannot be read as a whole: the import stops before anything is written.
#include <QString>
#include <stdexcept>

namespace interchange {

class FormatError : public std::runtime_error {
public:
    explicit FormatError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace interchange
