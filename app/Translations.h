#pragma once
// The program in the user's language: its own texts and Qt's (dialogs, the command line's
// --help), for the first of the locale's languages that has them.
class QLocale;

namespace startup {

// Installs the translators on the running application, which owns them. English, the language
// the texts are written in, needs none.
void loadTranslations(const QLocale &locale);

} // namespace startup
