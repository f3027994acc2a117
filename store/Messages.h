#pragma once
// What the program says to the user. The real implementation shows message boxes;
// tests script the answers and read the texts.
#include "DbError.h"
#include "Log.h"

#include <QString>
#include <exception>
#include <utility>

namespace store {

class Messages {
public:
    virtual ~Messages() = default;
    virtual void information(const QString &text) = 0; // plain box, OK
    virtual void error(const QString &text) = 0;       // error box, OK
    virtual bool yesNo(const QString &text) = 0;       // warning box; true for Yes
    virtual bool okCancel(const QString &text) = 0;    // warning box; true for OK
    // A long summary (import, sync, repair), counts first; shown where it can be scrolled.
    virtual void summary(const QString &text) { information(text); }
};

// The default handler for engine failures: every command runs its work through it, so a
// failure shows the engine's message and the command ends at the failing step.
template <class Work> bool reportErrors(Messages &messages, Work &&work)
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const DbError &e) {
        // The user reads the engine's message; the log also keeps the statement that failed.
        if (!e.statement().isEmpty())
            logCause(lcStore(), QStringLiteral("A command failed"), e);
        messages.error(e.message());
    } catch (const std::exception &e) {
        messages.error(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace store
