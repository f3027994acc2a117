/*
 * Writes a caught exception to the log as one warning, adding the SQL text when a DbError carries
 * it.
 */
#include "Log.h"

#include "DbError.h"

namespace store {

Q_LOGGING_CATEGORY(lcStore, "ondrevo.store")

void logCause(const QLoggingCategory &category, const QString &what, const std::exception &error)
{
    // Null for other exception types, whose what() is then read as UTF-8.
    const auto *dbError = dynamic_cast<const DbError *>(&error);
    const QString message = dbError ? dbError->message() : QString::fromUtf8(error.what());
    if (dbError && !dbError->statement().isEmpty())
        qCWarning(category).noquote().nospace()
            << what << ": " << message << " (statement: " << dbError->statement() << ")";
    else
        qCWarning(category).noquote().nospace() << what << ": " << message;
}

} // namespace store
