#pragma once
// The store's logging category, and the one way a caught failure's cause is logged: where a
// command shows the user a fixed message, the log keeps what the engine said and which statement failed.
#include <QLoggingCategory>
#include <QString>
#include <exception>

namespace store {

Q_DECLARE_LOGGING_CATEGORY(lcStore) // ondrevo.store

// A warning on the category: "what: the engine's message (statement: the failed SQL)". Only the
// statement's text is logged, never the values bound to it.
void logCause(const QLoggingCategory &category, const QString &what, const std::exception &error);

} // namespace store
