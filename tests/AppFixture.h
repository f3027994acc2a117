#pragma once
// A real main window over a real database file in a temporary directory, with scripted messages.
#include "Fixture.h"
#include "Person.h"
#include "Ui.h"
#include "app/Main.h"
#include "phonebook/PhoneBook.h"

#include <QTest>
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
};
