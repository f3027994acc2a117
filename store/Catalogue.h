#pragma once
// The three lists of phone book names (without table prefix). Lookups compare names as the
// file does (letter case counts only for A to Z) and find the first match. Names are kept
// whole: nothing here ever cuts a name.
#include "Database.h"

#include <QStringList>

namespace store {

class Catalogue {
public:
    QStringList PhoneBookNames;  // every phone book
    QStringList ClosedBookNames; // not open in a window
    QStringList OpenBookNames;   // open in a window

    // Reads the phone books from the database's tables; false when the file holds no table at all.
    bool read(Database &db);

    void opened(const QString &name);
    void closed(const QString &name);
    void created(const QString &name);
    void deleted(const QString &name);
    void renamed(const QString &oldName, const QString &newName);

    // The file's rule for table names: equal but for the case of the letters A to Z.
    static bool sameName(const QString &a, const QString &b);
    static int find(const QStringList &list, const QString &name);
    // Names as the lists of the dialogs show them: alphabetical regardless of letter case.
    static QStringList sorted(QStringList names);
    static void remove(QStringList &list, const QString &name);
};

} // namespace store
