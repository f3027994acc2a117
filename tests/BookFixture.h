#pragma once
// Phone book windows over a real database file, without the main window: a small host frames
// them in an MDI area and keeps what the main window would keep for them (the file's
// connection, the lists of books, the phone types, the number dialog). It has no menus, so a
// command is given by calling it; the main window's shortcuts are tested with the main window.
#include "Fixture.h"
#include "Person.h"
#include "Ui.h"
#include "phonebook/BookHost.h"
#include "phonebook/PhoneBook.h"
#include "phonebook/PhoneSearch.h"
#include "phones/AddPhoneDlg.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <functional>
#include <memory>

class TestHost : public QMdiArea, public BookHost {
public:
    TestHost(const QString &databasePath, store::Messages &messages) : m_messages(messages)
    {
        setObjectName(QStringLiteral("Host"));
        resize(745, 480);
        m_db.open(databasePath);
        m_catalogue.read(m_db);
        m_types.load(m_db);
        m_addPhone = new TAddPhoneDlg(m_types, m_messages, this);
        connect(this, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow *sub) {
            if (auto *book = sub ? qobject_cast<TPhoneBook *>(sub->widget()) : nullptr)
                book->FormActivate();
        });
    }
    ~TestHost() override
    {
        for (QMdiSubWindow *sub : subWindowList())
            delete sub->widget();
    }

    store::Database &PhoneDb() override { return m_db; }
    store::Catalogue &catalogue() override { return m_catalogue; }
    const store::PhoneTypeList &phoneTypes() const override { return m_types; }
    store::Messages &messages() override { return m_messages; }
    TAddPhoneDlg *addPhoneDlg() override { return m_addPhone; }
    bool readOnly() const override { return m_readOnly; }
    void ShowBookButtons(bool show) override { bookButtonsShown = show; }
    // What the main window shows of the tags: Untag All is on while the window has any.
    void ShowTagState(TPhoneBook *window) override { untagAllOn = !window->tags().isEmpty(); }
    TPhoneBook *ActivePhoneBook() const override { return m_active; }
    void setActivePhoneBook(TPhoneBook *window) override { m_active = window; }
    void addBookWindow(TPhoneBook *window) override
    {
        QMdiSubWindow *sub = addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        setActiveSubWindow(sub);
        if (m_active != window)
            window->FormActivate(); // an offscreen frame does not always report activation
    }
    bool isCommandKey(const QKeySequence &) const override { return false; }
    QSettings *settings() const override { return nullptr; }
    void showStatus(const QString &text) override { status = text; }

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool untagAllOn = false;
    bool bookButtonsShown = false;
    QString status; // the last note for the status bar

private:
    store::Database m_db;
    store::Catalogue m_catalogue;
    store::PhoneTypeList m_types;
    store::Messages &m_messages;
    TAddPhoneDlg *m_addPhone = nullptr;
    TPhoneBook *m_active = nullptr;
    bool m_readOnly = false;
};

struct BookFixture {
    TestDatabase t;
    ScriptedMessages messages;
    std::unique_ptr<TestHost> host;
    TPhoneBook *book = nullptr; // the window a test works in, when it keeps one

    // Makes the host on the database as it stands; t.db stays open as a second connection.
    TestHost &start()
    {
        host = std::make_unique<TestHost>(t.database(), messages);
        return *host;
    }
    TPhoneBook *open(const QString &name) { return TPhoneBook::Open(*host, name); }
    // Book Home holding one entry, opened on it.
    TPhoneBook *openOnly(int id, const QString &lastName)
    {
        t.addBook(QStringLiteral("Home"));
        t.addEntry(QStringLiteral("Home"), id, lastName);
        start();
        return open(QStringLiteral("Home"));
    }
    // A command as the main window runs it on the active window: what it throws is said.
    void command(const std::function<void(TPhoneBook &)> &work)
    {
        if (TPhoneBook *active = host->ActivePhoneBook())
            store::reportErrors(messages, [&] { work(*active); });
    }
    void add()
    {
        command([](TPhoneBook &window) { window.AddEntry(); });
    }
    void next()
    {
        command([](TPhoneBook &window) { window.MoveToNext(); });
    }
    // Closes the active window's frame, as Close does.
    void closeActive()
    {
        if (TPhoneBook *active = host->ActivePhoneBook())
            active->parentWidget()->close();
    }
    TPhoneSearch &searchDialog()
    {
        if (!m_search)
            m_search = new TPhoneSearch(*host, host.get());
        return *m_search;
    }
    // Search, as the main window gives it: the box being typed is written first.
    void search()
    {
        command([this](TPhoneBook &b) {
            b.WritePendingBox();
            searchDialog().exec();
        });
    }

private:
    TPhoneSearch *m_search = nullptr;
};
