#pragma once
// The one error class of the engine layer: SQLite's code, extended code and message, and the
// statement that failed (empty when the failure was not a statement's), for whoever logs it.
#include <QString>
#include <stdexcept>

namespace store {

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, int code = 1, int extendedCode = 1, const QString &statement = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement), m_code(code),
          m_extended(extendedCode)
    {
    }
    QString message() const { return m_message; }
    QString statement() const { return m_statement; }
    int code() const { return m_code; }
    int extendedCode() const { return m_extended; }

private:
    QString m_message;
    QString m_statement;
    int m_code;
    int m_extended;
};

} // namespace store
