#pragma once
// A real main window over a real database file in a temporary directory, with scripted messages.
#include "Fixture.h"
#include "app/Main.h"
#include "phonebook/PhoneBook.h"

#include <memory>

struct AppFixture {
    TestDatabase t;
    ScriptedMessages messages;
    std::unique_ptr<TMain> main;

    // Starts the program on the database as it stands; t.db stays open as a second connection.
    TMain &start()
    {
        main = std::make_unique<TMain>(t.appDir(), &messages);
        return *main;
    }
    TPhoneBook *open(const QString &name) { return TPhoneBook::Open(*main, name); }
    QString field(const QString &book, int id, const QString &column)
    {
        return t.db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE EntryID = ?1")
                               .arg(store::quoteIdentifier(column), store::quoteIdentifier(store::entryTable(book))),
                           {id})
            .toString();
    }
    // Types into a box as the user would, then leaves it with Tab.
    static void typeInto(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        box->insert(text);
    }
};
