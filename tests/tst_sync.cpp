// Two-way sync against a real CardDAV server (Radicale) started on 127.0.0.1 for each test, with
// a second client (curl) writing the same address book.
#include "Fixture.h"

#include "interchange/Contacts.h"
#include "interchange/Interchange.h"
#include "interchange/VCard.h"
#include "store/Catalogue.h"
#include "store/Maintenance.h"
#include "sync/CardMerge.h"
#include "sync/Sync.h"

#include "Radicale.h"
#include "SyncRun.h"

#include <QtTest>

using namespace carddav;
using carddav::runToEnd;

using namespace radicale;

namespace {

// Builds one vCard 3.0 with its own UID. The four values go in by a single arg call, so a percent
// sign inside a value is not taken for a placeholder. FN is first then last, N is last then first:
// card("p1", "Person1", "P") gives "FN:P Person1" and "N:Person1;P;;;". The text in extra stands
// directly before END, so it must be whole lines that end in CRLF.
QByteArray card(const QString &uid, const QString &last, const QString &first, const QString &extra = QString())
{
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%1\r\nFN:%3 %2\r\nN:%2;%3;;;\r\n%4END:VCARD\r\n")
        .arg(uid, last, first, extra)
        .toUtf8();
}

} // namespace

// QtTest calls init and cleanup around every test function and, where a _data function exists,
// around each of its rows, so no test sees the book or the server of another. Most tests change
// one side or both, call runSync, compare its counts and end with checkInStep.
class TestSync : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Its folder lies inside the test database's folder, so this member must not outlive m_db;
    // cleanup resets the two in that order.
    std::unique_ptr<Radicale> m_server;
    // The address book that serverCards lists. init points it at the collection it creates and
    // links; commandLine moves it to the one named by the link its own runs leave behind.
    QUrl m_collection;
    const QString m_book = QStringLiteral("Friends");

    // A sync takes ownership of its client, so each caller gets a new one. The address is asked of
    // m_server at that moment, so call it after the server has started.
    std::unique_ptr<CardDavClient> client()
    {
        return std::make_unique<CardDavClient>(m_server->url(), kUser, knownPassword(kPassword));
    }

    // Runs one sync to its end on the test's own connection and returns what it did. A failed sync
    // comes out as a SyncError exception, which the killed-server case catches. The progress
    // callback runs while the sync is under way, and the tests use it to change or kill the server
    // at a chosen step.
    SyncSummary runSync(const syncrun::Progress &progress = {})
    {
        return syncrun::runJob(m_db->db, m_book, client(), {}, progress);
    }

    // id 0: one above the highest.
    void addEntry(int id, const QString &last, const QString &first, const QString &comment = QString(),
                  const QString &number = QString())
    {
        // In an empty book max() is NULL, which ifnull turns into 0, so the first entry gets 1.
        // With entries 1 and 5 the next one is 6: gaps below the highest are not filled.
        if (id == 0)
            id = m_db->db.scalar(QStringLiteral("SELECT ifnull(max(EntryID), 0) + 1 FROM %1")
                                     .arg(store::quoteIdentifier(store::entryTable(m_book))))
                     .toInt();
        // A table name cannot be a bound parameter, so it is quoted and put into the text, while
        // the values are bound.
        m_db->db.execute(QStringLiteral("INSERT INTO %1 (EntryID, LastName, FirstName, Comment) VALUES (?1, ?2, ?3, ?4)")
                             .arg(store::quoteIdentifier(store::entryTable(m_book))),
                         {id, last, first, comment});
        // Without a number the entry gets no row in the number table at all, rather than a row
        // with an empty number.
        if (!number.isEmpty())
            m_db->db.execute(QStringLiteral("INSERT INTO %1 (EntryID, PhoneNumber, Extension, PhoneType, Notes) "
                                            "VALUES (?1, ?2, '', 3, '')")
                                 .arg(store::quoteIdentifier(store::numberTable(m_book))),
                             {id, number});
    }

    // Gives 0 when no entry has this last name, and the tests compare with 0 to show that an entry
    // is gone. Where several entries share the name it returns one of them, so use it with names
    // that are unique in the book.
    int entryIdOf(const QString &last)
    {
        return m_db->db
            .scalar(QStringLiteral("SELECT EntryID FROM %1 WHERE LastName = ?1")
                        .arg(store::quoteIdentifier(store::entryTable(m_book))),
                    {last})
            .toInt();
    }

    // The column name goes into the statement as it stands, without quoting, so it must be a plain
    // column name written in the test. The last name is bound. No matching entry gives an empty
    // string.
    QString field(const QString &last, const QString &column)
    {
        return m_db->db
            .scalar(QStringLiteral("SELECT %2 FROM %1 WHERE LastName = ?1")
                        .arg(store::quoteIdentifier(store::entryTable(m_book)), column),
                    {last})
            .toString();
    }

    // Every card on the server, by href.
    std::map<QString, QByteArray> serverCards()
    {
        // Uses a client of its own and an empty change token, so it gets the full listing and
        // neither reads nor moves the token saved with the book's link. Looking at the server this
        // way does not alter what the next sync sees.
        auto dav = client();
        std::map<QString, QByteArray> all;
        QStringList hrefs;
        for (const auto &[href, etag] : runToEnd(dav->changesSince(m_collection, QString())).changed)
            hrefs << href;
        // The texts are fetched in a second step, because the listing gives only hrefs and etags.
        // Keying by href gives the callers a fixed order, whatever order the server answers in.
        for (const Card &c : runToEnd(dav->fetch(m_collection, hrefs)))
            all[c.href] = c.text;
        return all;
    }

    // The phone book's entries and the server's readable cards, field by field, as multisets.
    QStringList localFingerprints()
    {
        // Builds the same Contact from the tables that serverFingerprints gets from the cards, so
        // that the two lists can be compared as text.
        QStringList all;
        store::PhoneTypeList types;
        types.load(m_db->db);
        // The columns after EntryID must stand in the order of the interchange field numbers,
        // because the loop below fills field f from column f + 1. Field 0 comes from column 1,
        // LastName. A column added or moved here without the same change to the field numbers
        // would put values into the wrong fields.
        store::Query e = m_db->db.query(QStringLiteral("SELECT EntryID, LastName, FirstName, Company, Address1, Address2, "
                                                       "City, State, Zip, EMailAddress, Comment FROM %1")
                                            .arg(store::quoteIdentifier(store::entryTable(m_book))));
        while (e.next()) {
            interchange::Contact c;
            for (int f = 0; f < interchange::FieldCount; ++f)
                c.fields[size_t(f)] = e.value(f + 1).toString();
            // Ordering by rowid gives an entry's numbers in a fixed order from one call to the
            // next.
            store::Query n = m_db->db.query(
                QStringLiteral("SELECT PhoneNumber, Extension, PhoneType, Notes FROM %1 WHERE EntryID = ?1 ORDER BY rowid")
                    .arg(store::quoteIdentifier(store::numberTable(m_book))));
            n.bind(1, e.value(0));
            // The table holds the type as a code, while a contact read from a card holds its name,
            // so the code is turned into its description before the comparison.
            while (n.next())
                c.numbers.push_back({n.value(0).toString().trimmed(), n.value(1).toString().trimmed(),
                                     types.descriptionOfCode(n.value(2).toInt()), n.value(3).toString()});
            all << fingerprint(c);
        }
        // Sorting takes the row order out of the comparison. Duplicates are kept, so an entry that
        // was sent or received twice shows up as one line too many.
        all.sort();
        return all;
    }

    // Reads the cards back through the same vCard reader the import uses and takes their
    // fingerprints. A card that cannot be read is counted instead of ending the test, so that a
    // caller can state how many it expects; the count is handed back only if a pointer is given.
    QStringList serverFingerprints(int *unreadable = nullptr)
    {
        QStringList all;
        int bad = 0;
        for (const auto &[href, text] : serverCards()) {
            // The try stands inside the loop, so one unreadable card does not keep the others from
            // being compared.
            try {
                interchange::ReadProblems problems;
                const auto contacts = interchange::contactsFromCards(interchange::readVCards(text), problems, false);
                for (const auto &c : contacts)
                    all << fingerprint(c);
            } catch (const std::exception &) {
                ++bad;
            }
        }
        if (unreadable)
            *unreadable = bad;
        all.sort();
        return all;
    }

    // The end state the tests ask for: the same entries on both sides, the expected number of
    // unreadable cards, and a sound database file. A failed QCOMPARE leaves only this helper. The
    // test is marked as failed, but the statements after the call still run.
    void checkInStep(int unreadableOnServer = 0)
    {
        int unreadable = 0;
        // This call also fills in the count of unreadable cards, so it has to come before the
        // comparison of that count.
        const QStringList server = serverFingerprints(&unreadable);
        QCOMPARE(localFingerprints(), server);
        QCOMPARE(unreadable, unreadableOnServer);
        QCOMPARE(m_db->db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // Searches the raw card text for the start of the N line. The semicolon after the last name
    // keeps "Lee" from matching "N:Lee-Roe;". Returns an empty string when no card has the name,
    // which the tests use to show that a card is gone or still there.
    QString hrefOf(const QString &last)
    {
        for (const auto &[href, text] : serverCards())
            if (text.contains(("N:" + last + ";").toUtf8()))
                return href;
        return QString();
    }

private slots:
    // Leaves an empty book named Friends linked to an empty address book on a fresh server, with
    // no sync run yet. The first runSync of a test is therefore the first sync of that link.
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        m_server = std::make_unique<Radicale>(m_db->appDir() + QStringLiteral("server"));
        // If the server does not start, its log goes into the failure message, since nothing else
        // here would say why.
        if (!m_server->start())
            QFAIL(qPrintable(QStringLiteral("Radicale did not start: ") + m_server->log()));
        m_db->addBook(m_book);
        auto dav = client();
        const std::vector<AddressBookInfo> found = runToEnd(dav->discover());
        QVERIFY(found.empty()); // a new user has none
        m_collection = runToEnd(dav->createAddressBook(QStringLiteral("Friends on the server"))).url;
        // Asks the server again, so that the name is checked as the server stored it and not as
        // the create call returned it.
        const std::vector<AddressBookInfo> made = runToEnd(dav->discover());
        QCOMPARE(made.size(), size_t(1));
        QCOMPARE(made.front().name, QStringLiteral("Friends on the server"));
        // Writes the link directly, without a password in it. The tests hand the password to each
        // client instead, and passwordInFile checks that it stays out of the database.
        saveLink(m_db->db, m_book, {m_server->url(), m_collection, kUser, QString()});
    }

    void cleanup()
    {
        // The server goes first because its folder lies inside the database's folder.
        m_server.reset();
        m_db.reset();
    }

    // The tables of the link live and die with the book's, and are never taken for a book.
    void linkTablesFollowTheBook()
    {
        // init has already linked the book, so its link tables exist at this point. The catalogue
        // must still list one phone book, and none of the tables may count as foreign.
        store::Catalogue catalogue;
        catalogue.read(m_db->db);
        QCOMPARE(catalogue.PhoneBookNames, QStringList{m_book});
        QVERIFY(store::foreignObjects(m_db->db).empty());
        store::renamePhoneBook(m_db->db, m_book, QStringLiteral("Pals"));
        // Checked under both names: the link must have moved with the book, not been copied or
        // left behind.
        QVERIFY(readLink(m_db->db, QStringLiteral("Pals")).has_value());
        QVERIFY(!readLink(m_db->db, m_book).has_value());
        QVERIFY(store::foreignObjects(m_db->db).empty());
        store::deletePhoneBook(m_db->db, QStringLiteral("Pals"));
        QVERIFY(!m_db->db.hasTable(store::syncCardTable(QStringLiteral("Pals"))));
        QVERIFY(!m_db->db.hasTable(store::syncLinkTable(QStringLiteral("Pals"))));
        // A new book of the old name starts unlinked.
        m_db->addBook(QStringLiteral("Pals"));
        // Would fail if deleting the book had left link rows behind for a later book of the same
        // name to pick up.
        QVERIFY(!readLink(m_db->db, QStringLiteral("Pals")).has_value());
    }

    // Pack and Repair keep what the last sync saw: the next sync sends and receives nothing.
    void packAndRepairKeepTheLink()
    {
        addEntry(0, QStringLiteral("Lee"), QStringLiteral("Ann"), QString(), QStringLiteral("6175550101"));
        // One sync has to go through first, so that there is a record of a synced card for Pack
        // and Repair to carry over.
        QCOMPARE(runSync().sentNew, 1);
        store::PackDatabase(m_db->db, m_db->appDir());
        const store::RepairReport report = store::RepairDatabase(m_db->db, m_db->appDir());
        QVERIFY(report.leftOut.isEmpty());
        QVERIFY(readLink(m_db->db, m_book).has_value());
        const SyncSummary s = runSync();
        // None of the four counts can be negative, so a sum of 0 means that each of them is 0. A
        // lost card record would show here as an entry sent or received again.
        QCOMPARE(s.sentNew + s.sentChanged + s.receivedNew + s.receivedChanged, 0);
        checkInStep();
    }

    // A sync dropped where it waits (its job deleted with a request in flight, as when the
    // program ends under it): nothing of it runs on, what the server took is written down, and
    // the next sync finishes the work without sending an entry twice.
    void jobDeletedWhileARequestIsInFlight()
    {
        // Thirty entries keep the job busy well past the tenth, where the test cuts it off.
        for (int i = 1; i <= 30; ++i)
            addEntry(0, QStringLiteral("Person%1").arg(i), QStringLiteral("P"));
        // Made directly rather than through runSync, because the test has to destroy the job in
        // the middle of its work, and runSync returns only when the sync has ended.
        auto job = std::make_unique<SyncJob>(m_db->db, m_book, client());
        int sending = 0;
        bool ended = false;
        // The job is both sender and context object, so the connections end with it, and no lambda
        // can run after the job is deleted.
        connect(job.get(), &SyncJob::progress, job.get(), [&](const QString &step, int, int) {
            if (step == QLatin1String("Sending changes"))
                ++sending;
        });
        connect(job.get(), &SyncJob::finished, job.get(), [&] { ended = true; });
        job->start();
        // The macro runs the event loop while it waits, which lets the job send its requests. It
        // gives up after 60 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(sending >= 10, 60000);
        job.reset();
        QTest::qWait(300); // an answer to the dropped request comes to nothing
        QVERIFY(!ended);
        QCOMPARE(m_db->db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // Counts the cards the dropped job had already recorded as equal on both sides. The table
        // is read right after the deletion, before another sync can add to it.
        const int inStep = m_db->db
                               .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Status = %2")
                                           .arg(store::quoteIdentifier(store::syncCardTable(m_book)))
                                           .arg(store::kSyncInStep))
                               .toInt();
        // Ten progress signals do not mean ten recorded cards, since a step is announced before
        // its answer is in and the last request was dropped. Eight leaves room for that.
        QVERIFY2(inStep >= 8, qPrintable(QString::number(inStep))); // those the server took before
        const SyncSummary s = runSync();
        // A card the server took without its answer being recorded must be recognised as the
        // entry's own. If it were taken for a stranger's card, it would come down here as a new
        // entry.
        QCOMPARE(s.receivedNew, 0);
        // With 9 cards recorded, at most 21 may go up now. It can be fewer, because the server may
        // have stored the card of the dropped request as well.
        QVERIFY2(s.sentNew <= 30 - inStep, qPrintable(s.text(m_book)));
        checkInStep();
    }

    // Every count of a summary in one line, so that a case states all of them at once.
    static QString counts(const SyncSummary &s)
    {
        // QtTest does not run this as a test, although it stands among the slots, because it takes
        // a parameter. Each arg call fills the lowest placeholder left, so the order of the calls
        // must be the order of the numbers. cases_data and cases spell out the same sentence and
        // must change together with it.
        return QStringLiteral("sent %1/%2/%3, received %4/%5/%6, conflicts %7, not imported %8, shortened %9, "
                              "skipped %10, groups %11, kept %12, outside %13, unasked %14")
            .arg(s.sentNew)
            .arg(s.sentChanged)
            .arg(s.sentDeleted)
            .arg(s.receivedNew)
            .arg(s.receivedChanged)
            .arg(s.receivedDeleted)
            .arg(s.conflicts.size())
            .arg(s.numbersNotImported.size())
            .arg(s.shortened.size())
            .arg(s.skipped.size())
            .arg(s.groups.size())
            .arg(s.keptDeleted.size())
            .arg(s.outside.size())
            .arg(s.notAsked.size());
    }

    // One row per situation. The first column selects the branch in cases, so a new row needs a
    // branch of the same name there; without one nothing would be changed or synced and all counts
    // would stay 0.
    void cases_data()
    {
        // The counts of the case's sync: sent and received new/changed/deleted, then the lists.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected");
        // The rich card's number in letters is reported each time the card comes down.
        const auto row = [](const char *change, const char *sent, const char *received, int conflicts = 0,
                            int notImported = 0, int skipped = 0) {
            // The first arg call fills %1 and %2 together and the later ones %3 to %5. Text such
            // as "%SENT%" passes through untouched, since no digit follows its percent signs.
            QTest::newRow(change) << QString::fromLatin1(change)
                                  << QStringLiteral("sent %1, received %2, conflicts %3, not imported %4, shortened 0, "
                                                    "skipped %5, groups 0, kept 0, outside 0, unasked 0")
                                         .arg(QLatin1String(sent), QLatin1String(received))
                                         .arg(conflicts)
                                         .arg(notImported)
                                         .arg(skipped);
        };
        // All zero, because cases has already run the sync that fills both sides. This row syncs a
        // second time with nothing changed.
        row("first sync", "0/0/0", "0/0/0");
        row("edit here", "0/1/0", "0/0/0");
        // The changed card is read again in full, so its pager number in letters is reported once
        // more: one not imported. The other rows in which this card comes down have the same 1.
        row("edit there", "0/0/0", "0/1/0", 0, 1);
        // Roe's card is deleted on the server and the newly added Poe goes up, so one new and one
        // deleted are sent in the same sync.
        row("delete here", "1/0/1", "0/0/0");
        row("delete there", "0/0/0", "0/0/1");
        // The server's version is received as a change, and the local version goes up as a new
        // card. One conflict thus counts under received changed, sent new and conflicts.
        row("both edit", "1/0/0", "0/1/0", 1, 1);
        row("second client meanwhile", "1/0/0", "1/0/0");
        // The same counts as when both sides edit. Whether the clash is found in the listing or
        // only when the server turns the PUT down, the outcome must be the same.
        row("412 on put", "1/0/0", "0/1/0", 1, 1);
        // How many new entries are left for the second sync depends on the moment the server dies,
        // so cases replaces the marker with the number it measured. The other counts are fixed.
        row("server killed", "%SENT%/1/0", "0/0/0");
        row("unreadable card", "0/1/0", "0/0/0", 0, 0, 1);
        // Received as new and not as changed, because the entry it belonged to no longer exists in
        // the book.
        row("deleted here, changed there", "0/0/0", "1/0/0", 0, 1);
    }

    // Each case starts from a book and an address book in step, changes one or both sides, syncs,
    // and ends with both sides holding the same entries, field by field, and nothing left to do.
    void cases()
    {
        QFETCH(QString, change);
        QFETCH(QString, expected);
        // The common start: two entries made here and one card made by the other client. After the
        // first sync each side holds all three.
        addEntry(1, QStringLiteral("Lee"), QStringLiteral("Ann"), QStringLiteral("met at work"), QStringLiteral("6175550101"));
        addEntry(2, QStringLiteral("Roe"), QStringLiteral("Bob"));
        // A card with more than an entry holds: a photo, a birthday, a second address, a number in
        // letters; and an international number, which the entry holds.
        const QByteArray rich = card(QStringLiteral("rich-1"), QStringLiteral("Ng"), QStringLiteral("Ray"),
                                     QStringLiteral("PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRg==\r\nBDAY:1980-02-29\r\n"
                                                    "EMAIL:ray@example.org\r\nEMAIL:ray.home@example.org\r\n"
                                                    "TEL;TYPE=HOME:+44 20 7946 0958\r\nTEL;TYPE=CELL:617-555-0199\r\n"
                                                    "TEL;TYPE=PAGER:1-800-FLOWERS\r\nNOTE:first note\r\n"));
        // curl hands back the HTTP status, and 201 means that the card was created. The card goes
        // in through standard input, with --data-binary because curl's plain data option would
        // strip the line breaks that a vCard needs.
        QCOMPARE(curl({QStringLiteral("-X"), QStringLiteral("PUT"), QStringLiteral("--data-binary"), QStringLiteral("@-"), QStringLiteral("-H"), QStringLiteral("Content-Type: text/vcard"),
                       m_server->url(m_collection.path() + QStringLiteral("rich-1.vcf")).toString()},
                      nullptr, rich),
                 201);
        const SyncSummary first = runSync();
        // Lee and Roe go up and Ng comes down. The one number not imported is the pager number in
        // letters.
        QCOMPARE(counts(first),
                 QStringLiteral("sent 2/0/0, received 1/0/0, conflicts 0, not imported 1, shortened 0, "
                                "skipped 0, groups 0, kept 0, outside 0, unasked 0"));
        QVERIFY2(first.numbersNotImported.join(' ').contains(QStringLiteral("1-800-FLOWERS")),
                 qPrintable(first.text(m_book)));
        // The international number is stored without its spaces but with its plus sign. The "edit
        // here" case later expects it on the server again as "+44 20 7946 0958".
        QCOMPARE(m_db->count(store::numberTable(m_book),
                             QStringLiteral("EntryID = ?1 AND PhoneNumber = '+442079460958'"),
                             {entryIdOf(QStringLiteral("Ng"))}),
                 1);
        checkInStep();
        QCOMPARE(field(QStringLiteral("Ng"), QStringLiteral("EMailAddress")), QStringLiteral("ray@example.org"));
        // Looked up while the card surely exists, since some of the cases delete the entry or the
        // card before they need the address.
        const QString richHref = hrefOf(QStringLiteral("Ng"));
        // Writes a card as the second client. Callers that overwrite a card check only that the
        // status is in the 200s, because a server may answer an overwrite with 201 or 204.
        auto put = [&](const QString &href, const QByteArray &text) {
            return curl({QStringLiteral("-X"), QStringLiteral("PUT"), QStringLiteral("--data-binary"), QStringLiteral("@-"), QStringLiteral("-H"),
                         QStringLiteral("Content-Type: text/vcard"), m_server->url(href).toString()},
                        nullptr, text);
        };
        auto setComment = [&](const QString &last, const QString &comment) {
            m_db->db.execute(QStringLiteral("UPDATE %1 SET Comment = ?1 WHERE LastName = ?2")
                                 .arg(store::quoteIdentifier(store::entryTable(m_book))),
                             {comment, last});
        };
        // The inner QByteArray makes a copy, as replace changes its object in place and rich has
        // to stay the version both sides started from.
        const QByteArray richChanged = QByteArray(rich).replace("NOTE:first note", "NOTE:changed there");

        SyncSummary s;
        int unreadableOnServer = 0;
        if (change == QLatin1String("first sync")) {
            s = runSync(); // with nothing changed
        } else if (change == QLatin1String("edit here")) {
            // Changes a field and a number of the same entry. One entry is one card, so the count
            // of sent changes is still 1.
            setComment(QStringLiteral("Ng"), QStringLiteral("changed here"));
            m_db->db.execute(QStringLiteral("UPDATE %1 SET PhoneNumber = '6175550111' WHERE EntryID = ?1 AND "
                                            "PhoneNumber = '6175550199'")
                                 .arg(store::quoteIdentifier(store::numberTable(m_book))),
                             {entryIdOf(QStringLiteral("Ng"))});
            s = runSync();
            QCOMPARE(s.sentChanged, 1);
            // If the href were missing, the map would give an empty text, and the checks below
            // would fail on their first property.
            const QByteArray text = serverCards()[richHref];
            // Only what the entry maps was rewritten: the rest of the card is as it was.
            for (const char *kept : {"PHOTO", "BDAY:1980-02-29", "ray.home@example.org", "1-800-FLOWERS", "UID:rich-1"})
                QVERIFY2(text.contains(kept), kept);
            QVERIFY(text.contains("NOTE:changed here"));
            // The book holds bare digits and the card a formatted number, so the test looks for
            // the part that formatting leaves together.
            QVERIFY(text.contains("555-0111"));
            QVERIFY(text.contains("TEL;TYPE=HOME:+44 20 7946 0958")); // written again from the entry
            QVERIFY(!text.contains("0199"));
        } else if (change == QLatin1String("edit there")) {
            QVERIFY(put(richHref, richChanged) / 100 == 2);
            s = runSync();
            QCOMPARE(s.receivedChanged, 1);
            QCOMPARE(field(QStringLiteral("Ng"), QStringLiteral("Comment")), QStringLiteral("changed there"));
        } else if (change == QLatin1String("delete here")) {
            // The entry goes through the store's own delete function, and its card must be removed
            // from the server by the next sync.
            store::deleteEntry(m_db->db, m_book, entryIdOf(QStringLiteral("Roe")));
            // A new entry that takes the deleted one's EntryID is a new card, not an edit of that one.
            addEntry(0, QStringLiteral("Poe"), QStringLiteral("Ed"));
            s = runSync();
            QCOMPARE(s.sentDeleted, 1);
            QCOMPARE(s.sentNew, 1);
            QVERIFY(hrefOf(QStringLiteral("Roe")).isEmpty());
        } else if (change == QLatin1String("delete there")) {
            QCOMPARE(curl({QStringLiteral("-X"), QStringLiteral("DELETE"), m_server->url(richHref).toString()}), 200);
            s = runSync();
            QCOMPARE(s.receivedDeleted, 1);
            // entryIdOf gives 0 for a name that is not in the book.
            QCOMPARE(entryIdOf(QStringLiteral("Ng")), 0);
        } else if (change == QLatin1String("both edit")) {
            // Both edits are made before the sync starts, so its listing already shows the changed
            // card while the entry is changed too.
            QVERIFY(put(richHref, richChanged) / 100 == 2);
            setComment(QStringLiteral("Ng"), QStringLiteral("changed here"));
            s = runSync();
            QCOMPARE(s.conflicts.size(), 1);
            QVERIFY(s.text(m_book).contains(QStringLiteral("Changed on both sides")));
            // The server's version in the entry, the local one kept beside it, and sent up as a new card.
            const QStringList comments = m_db->db
                                             .scalar(QStringLiteral("SELECT group_concat(Comment, '|') FROM (SELECT Comment FROM %1 "
                                                                    "WHERE LastName = 'Ng' ORDER BY Comment)")
                                                         .arg(store::quoteIdentifier(store::entryTable(m_book))))
                                             .toString()
                                             .split(QLatin1Char('|'));
            QCOMPARE(comments, (QStringList{QStringLiteral("changed here (conflict copy)"), QStringLiteral("changed there")}));
            QCOMPARE(s.sentNew, 1);
        } else if (change == QLatin1String("second client meanwhile")) {
            // As this sync starts, another client adds a card: it comes down with this sync's listing,
            // beside the entry sent up.
            addEntry(0, QStringLiteral("Poe"), QStringLiteral("Ed"));
            bool written = false;
            // Writes at the first progress call, whatever its step, which is before the listing is
            // read. The flag turns true only on a 201, so the card is created once.
            s = runSync([&](SyncJob &, const QString &, int, int) {
                if (!written)
                    written = put(m_collection.path() + QStringLiteral("other-1.vcf"),
                                  card(QStringLiteral("other-1"), QStringLiteral("Kim"), QStringLiteral("Jo")))
                        == 201;
            });
            QVERIFY(written);
            // Kim's card was written after the sync had begun and must still come down in this
            // sync, not in the next.
            QVERIFY(entryIdOf(QStringLiteral("Kim")) > 0);
        } else if (change == QLatin1String("412 on put")) {
            // The other client changes the card between this sync's look and its PUT.
            setComment(QStringLiteral("Ng"), QStringLiteral("changed here"));
            bool written = false;
            // The first "Sending changes" comes after the listing was read and before the entry's
            // PUT. The card then no longer has the etag this sync knows, so the server refuses the
            // PUT with 412, and the sync has to settle it as a conflict instead of overwriting the
            // other client's change.
            s = runSync([&](SyncJob &, const QString &step, int, int) {
                if (step == QLatin1String("Sending changes") && !written)
                    written = put(richHref, richChanged) / 100 == 2;
            });
            QVERIFY(written);
            QCOMPARE(s.conflicts.size(), 1);
            QCOMPARE(field(QStringLiteral("Ng"), QStringLiteral("Comment")), QStringLiteral("changed there"));
        } else if (change == QLatin1String("server killed")) {
            // The loop runs from 3 to 39, which makes 37 new entries. With them the sync is still
            // sending when the server is killed.
            for (int i = 3; i < 40; ++i)
                addEntry(0, QStringLiteral("Person%1").arg(i), QStringLiteral("P"));
            setComment(QStringLiteral("Lee"), QStringLiteral("changed here"));
            int calls = 0;
            bool failed = false;
            // The sync must fail as a network error, which tells a lost server from one that
            // refused. Any other kind leaves failed false and stops the case below.
            try {
                runSync([&](SyncJob &, const QString &step, int, int) {
                    // The count rises only on sending steps, because && does not evaluate its
                    // right side for the others. The server dies at the tenth such step.
                    if (step == QLatin1String("Sending changes") && ++calls == 10)
                        m_server->kill();
                });
            } catch (const SyncError &e) {
                failed = e.kind() == SyncError::Network;
            }
            QVERIFY(failed);
            QCOMPARE(m_db->db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            QVERIFY(m_server->start());
            // Picks up where the broken sync stopped. The count must be above 0, as work was left
            // over, and below 37, as some entries had gone up before and must not go up again.
            s = runSync();
            // Nothing sent twice, nothing taken for new.
            QVERIFY2(s.sentNew > 0 && s.sentNew < 37, qPrintable(s.text(m_book)));
            // Only the number of new entries is taken from the result. The row still demands that
            // Lee's edit goes up in this second sync, that nothing comes down and that there is no
            // conflict.
            expected.replace(QLatin1String("%SENT%"), QString::number(s.sentNew));
        } else if (change == QLatin1String("unreadable card")) {
            // The server takes a card with a NUL byte, which no vCard reader should.
            QByteArray bad("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:bad\r\nFN:Nul\r\nN:Nul;;;;\r\nNOTE:a#b\r\nEND:VCARD\r\n");
            // The zero byte is put in afterwards, because a zero byte inside the literal would end
            // the string the QByteArray is built from.
            bad.replace('#', '\0');
            QCOMPARE(put(m_collection.path() + QStringLiteral("bad.vcf"), bad), 201);
            // An ordinary edit beside the bad card shows that one unreadable card does not hold up
            // the rest of the sync.
            setComment(QStringLiteral("Lee"), QStringLiteral("changed here"));
            s = runSync();
            QCOMPARE(s.skipped.size(), 1);
            QVERIFY(s.text(m_book).contains(QStringLiteral("bad.vcf")));
            QCOMPARE(s.sentChanged, 1);
            // It stays on the server, untouched, and is not read again until it changes: also not
            // when the server's change list starts over from a full listing (a token forgotten).
            QCOMPARE(runSync().skipped.size(), 0);
            // Without its token the sync gets the full listing, in which the bad card appears
            // again. It must be known by its recorded state and not be fetched or reported a
            // second time.
            m_db->db.execute(QStringLiteral("UPDATE %1 SET SyncToken = ''")
                                 .arg(store::quoteIdentifier(store::syncLinkTable(m_book))));
            const SyncSummary full = runSync();
            QCOMPARE(full.skipped.size(), 0);
            QCOMPARE(full.receivedNew + full.receivedChanged + full.receivedDeleted + full.sentNew, 0);
            // serverFingerprints cannot read this card either, so the final check has to expect
            // exactly one.
            unreadableOnServer = 1;
        } else if (change == QLatin1String("deleted here, changed there")) {
            const int id = entryIdOf(QStringLiteral("Ng"));
            // Deletes here first and changes the card there afterwards, both before the sync, so
            // the sync meets a pending delete for a card whose content has moved on.
            store::deleteEntry(m_db->db, m_book, id);
            QVERIFY(put(richHref, richChanged) / 100 == 2);
            s = runSync();
            // Nothing is lost: the changed card comes back as an entry.
            QCOMPARE(field(QStringLiteral("Ng"), QStringLiteral("Comment")), QStringLiteral("changed there"));
            // The pending delete must not have reached the server: the card is still there as well
            // as the entry.
            QVERIFY(!hrefOf(QStringLiteral("Ng")).isEmpty());
        }
        // The whole line is compared, so a count the branch did not look at, such as a card
        // skipped by surprise, fails the case too.
        QCOMPARE(counts(s), expected);
        // Runs before the extra sync below, so it judges the state the case's own sync left and
        // not one a later sync has repaired.
        checkInStep(unreadableOnServer);
        // What the sync wrote down is what both sides hold: the next one has nothing to do.
        QCOMPARE(counts(runSync()),
                 QStringLiteral("sent 0/0/0, received 0/0/0, conflicts 0, not imported 0, "
                                "shortened 0, skipped 0, groups 0, kept 0, outside 0, unasked 0"));
    }

    // The card keeps what the entry does not map when the entry changes here.
    void mergeKeepsTheRest()
    {
        // Holds several things an entry has no place for: a middle name and prefix, a department,
        // a country, a labelled number and a property of its own. Merging may change the edited
        // parts only.
        const QByteArray old = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:u1\r\nFN:Dr. Ann Lee\r\nN:Lee;Ann;Marie;Dr.;\r\n"
                               "ORG:Acme;Sales\r\nADR;TYPE=work:;;1 Main St;Boston;MA;02101;USA\r\n"
                               "item1.TEL:617-555-0101\r\nitem1.X-ABLABEL:desk\r\nTEL:+44 20 7946 0958\r\n"
                               "TEL:1-800-FLOWERS\r\n"
                               "X-CUSTOM:kept\r\nEND:VCARD\r\n";
        interchange::ReadProblems problems;
        const interchange::Contact before =
            interchange::contactsFromCards(interchange::readVCards(old), problems, false).front();
        // The card has three TEL lines. The number in letters is not read into the entry, so two
        // are left, and the merge must keep the third although the entry knows nothing of it.
        QCOMPARE(before.numbers.size(), size_t(2));
        QCOMPARE(before.numbers.back().number, QStringLiteral("+442079460958"));
        // A copy with three edits. mergeIntoCard gets the entry before and after, and what differs
        // between the two decides which parts of the card are rewritten.
        interchange::Contact now = before;
        now.fields[interchange::LastName] = QStringLiteral("Lee-Roe");
        now.fields[interchange::City] = QStringLiteral("Salem");
        now.numbers.front().number = QStringLiteral("6175550102");
        const QByteArray merged = mergeIntoCard(old, before, now);
        for (const char *kept :
             {"N:Lee-Roe;Ann;Marie;Dr.;", "ORG:Acme;Sales", "ADR;TYPE=work:;;1 Main St;Salem;MA;02101;USA",
              "TEL:1-800-FLOWERS", "X-CUSTOM:kept", "UID:u1"})
            QVERIFY2(merged.contains(kept), kept);
        // Read into the entry as "+442079460958", but since it was not edited, its line keeps the
        // spaces the card had.
        QVERIFY(merged.contains("TEL:+44 20 7946 0958")); // an international number the entry holds, untouched
        QVERIFY(!merged.contains("0101"));
        QVERIFY(merged.contains("item1.X-ABLABEL:desk")); // the number typed over keeps its label
        QVERIFY(merged.contains("555-0102"));
        // Unchanged entry: the card is given back as it was.
        QCOMPARE(interchange::contactsFromCards(interchange::readVCards(mergeIntoCard(old, before, before)), problems, false)
                     .front()
                     .fields,
                 before.fields);
    }

    // One edit here rewrites only the component or line it changed; everything else in the card
    // stays byte for byte as the server had it, however much longer than the fields it is.
    void mergeComponentByComponent_data()
    {
        // The lines go between the UID and a photo line that mergeComponentByComponent adds, so a
        // row gives only the properties it is about.
        QTest::addColumn<QByteArray>("lines"); // the card's properties between VERSION and END
        // The names before "=" are read by the loop in mergeComponentByComponent. Numbers count
        // from 0, in the order the card lists them.
        QTest::addColumn<QString>(
            "edit"); // "Field=value", "number N=digits", "type N=Type", "notes N=text", "drop N", "add=digits";
                     // several made together apart by "; "
        QTest::addColumn<QStringList>("written"); // lines the card must hold afterwards
        // Lines are compared whole, so an entry here forbids exactly that line and not a longer
        // line that contains it.
        QTest::addColumn<QStringList>("gone");    // lines it must no longer hold
        // The last name has 24 characters or more, and the book holds its first 20,
        // "Vandenberghe-Oppenhe". Several rows check that the cut form does not get into the card.
        const QByteArray longName = "N:Vandenberghe-Oppenheimer;Max;;;\r\nFN:Max Vandenberghe-Oppenheimer\r\n";
        // The first name changes, and the last name beside it in the same N line must stay at full
        // length. FN here is just first and last name, so it is rewritten along with N, again with
        // the uncut last name.
        QTest::newRow("first name of a long last name")
            << longName << "FirstName=Maxine"
            << QStringList{QStringLiteral("N:Vandenberghe-Oppenheimer;Maxine;;;"),
                           QStringLiteral("FN:Maxine Vandenberghe-Oppenheimer")}
            << QStringList{QStringLiteral("N:Vandenberghe-Oppenhe;Maxine;;;")};
        QTest::newRow("city beside a long street")
            << QByteArray(
                   longName
                   + "ADR;TYPE=home:;;1234 Extraordinarily Long Boulevard Northwest;Springfield;IL;62701;USA\r\n")
            << "City=Chicago"
            << QStringList{QStringLiteral(
                               "ADR;TYPE=home:;;1234 Extraordinarily Long Boulevard Northwest;Chicago;IL;62701;USA"),
                           QStringLiteral("N:Vandenberghe-Oppenheimer;Max;;;")}
            << QStringList{};
        // The card's street has two lines, parted by an escaped line break. Address1 stands for
        // the first one, so only the text before the break is replaced, and "Suite 5" in the
        // component before it stays.
        QTest::newRow("street's first line, the second kept")
            << QByteArray("N:Lee;Ann;;;\r\nFN:Ann Lee\r\nADR:;Suite 5;1 Main St\\nBuilding B;Boston;MA;02101;\r\n")
            << "Address1=2 Elm St" << QStringList{QStringLiteral("ADR:;Suite 5;2 Elm St\\nBuilding B;Boston;MA;02101;")}
            << QStringList{};
        // FN carries a prefix, a middle name and a suffix, so it is not simply first and last
        // name. An edit of the company must not rebuild it as "FN:John Quincy".
        QTest::newRow("company beside a formatted name of its own")
            << QByteArray("N:Quincy;John;Adams;Dr.;Jr.\r\nFN:Dr. John Adams Quincy Jr.\r\nORG:Old Firm;Sales\r\n")
            << "Company=New Firm"
            << QStringList{QStringLiteral("FN:Dr. John Adams Quincy Jr."), QStringLiteral("ORG:New Firm;Sales"),
                           QStringLiteral("N:Quincy;John;Adams;Dr.;Jr.")}
            << QStringList{QStringLiteral("FN:John Quincy")};
        // Even with the last name edited, an FN that says more than first and last name is left
        // alone. Only the first component of N changes.
        QTest::newRow("last name: prefix and suffix stay")
            << QByteArray("N:Quincy;John;Adams;Dr.;Jr.\r\nFN:Dr. John Adams Quincy Jr.\r\n") << "LastName=Adams"
            << QStringList{QStringLiteral("N:Adams;John;Adams;Dr.;Jr."), QStringLiteral("FN:Dr. John Adams Quincy Jr.")}
            << QStringList{};
        // Two numbers: number 0 is tied to its label by the shared group name item1, and number 1
        // has no group. The rows below differ in which of them is edited.
        const QByteArray labelled = "N:Lee;Ann;;;\r\nFN:Ann Lee\r\n"
                                    "item1.TEL;type=CELL;type=VOICE;type=pref:(617) 555-0101\r\n"
                                    "item1.X-ABLabel:Lake house\r\n"
                                    "TEL;TYPE=HOME,VOICE:617-555-0102\r\n";
        // An edited number is written out as "(617) 555-0199", whatever form its old line had. The
        // untouched one keeps the punctuation the card gave it, and both keep their parameters.
        QTest::newRow("one number of labelled ones")
            << labelled << "number 1=6175550199"
            << QStringList{QStringLiteral("item1.TEL;type=CELL;type=VOICE;type=pref:(617) 555-0101"),
                           QStringLiteral("item1.X-ABLabel:Lake house"),
                           QStringLiteral("TEL;TYPE=HOME,VOICE:(617) 555-0199")}
            << QStringList{QStringLiteral("TEL;TYPE=HOME,VOICE:617-555-0102")};
        QTest::newRow("a labelled number typed over")
            << labelled << "number 0=6175550111"
            << QStringList{QStringLiteral("item1.TEL;type=CELL;type=VOICE;type=pref:(617) 555-0111"),
                           QStringLiteral("item1.X-ABLabel:Lake house"),
                           QStringLiteral("TEL;TYPE=HOME,VOICE:617-555-0102")}
            << QStringList{};
        // Only the parameter that stated the old type, CELL, gives way. The new type is added at
        // the end of the parameters, after VOICE and pref, which do not depend on it.
        QTest::newRow("a number's type: pref and voice stay")
            << labelled << "type 0=Home"
            << QStringList{QStringLiteral("item1.TEL;type=VOICE;type=pref;TYPE=HOME:(617) 555-0101"),
                           QStringLiteral("item1.X-ABLabel:Lake house")}
            << QStringList{};
        // The label shares the group of the deleted TEL line. Left behind, it would name a number
        // that is no longer there.
        QTest::newRow("a number deleted takes its label")
            << labelled << "drop 0" << QStringList{QStringLiteral("TEL;TYPE=HOME,VOICE:617-555-0102")}
            << QStringList{QStringLiteral("item1.TEL;type=CELL;type=VOICE;type=pref:(617) 555-0101"),
                           QStringLiteral("item1.X-ABLabel:Lake house")};
        // A note needs a group to tie it to its number. This number has none, and item1 is taken
        // by the other one, so it gets item2; its value is not reformatted.
        QTest::newRow("a note in the number's group")
            << labelled << "notes 1=gate code 12"
            << QStringList{QStringLiteral("item2.TEL;TYPE=HOME,VOICE:617-555-0102"),
                           QStringLiteral("item2.X-ONDREVO-NOTES:gate code 12"),
                           QStringLiteral("item1.X-ABLabel:Lake house")}
            << QStringList{};
        // After both edits the entry has two numbers again, as before. The merge must not take
        // this for two numbers typed over, or the new one would inherit a line or label that
        // belongs to another.
        QTest::newRow("a number deleted and another added")
            << labelled << "drop 0; add=6175550123"
            << QStringList{QStringLiteral("TEL;TYPE=HOME,VOICE:617-555-0102"),
                           QStringLiteral("TEL;TYPE=VOICE:(617) 555-0123")}
            << QStringList{QStringLiteral("item1.X-ABLabel:Lake house")};
        QTest::newRow("two numbers typed over at once")
            << labelled << "number 0=6175550111; number 1=6175550122"
            << QStringList{QStringLiteral("item1.TEL;type=CELL;type=VOICE;type=pref:(617) 555-0111"),
                           QStringLiteral("item1.X-ABLabel:Lake house"),
                           QStringLiteral("TEL;TYPE=HOME,VOICE:(617) 555-0122")}
            << QStringList{};
        QTest::newRow("a number added beside the others")
            << labelled << "add=6175550123"
            << QStringList{QStringLiteral("item1.TEL;type=CELL;type=VOICE;type=pref:(617) 555-0101"),
                           QStringLiteral("TEL;TYPE=HOME,VOICE:617-555-0102"),
                           QStringLiteral("TEL;TYPE=VOICE:(617) 555-0123")}
            << QStringList{};
        // The note's bytes C3 A9 are UTF-8 for one accented letter, although the parameter claims
        // ISO-8859-1.
        const QByteArray latin = "N:Lee;Ann;;;\r\nFN:Ann Lee\r\nNOTE;CHARSET=ISO-8859-1:Caf\xc3\xa9\r\n";
        // The rewritten line is UTF-8, so the CHARSET parameter has to go with the old value. If
        // it stayed, a reader that trusts it would garble the text.
        QTest::newRow("a mislabelled charset rewritten in UTF-8")
            << latin << "Comment=Caf\xc3\xa9 cr\xc3\xa8me" << QStringList{QStringLiteral("NOTE:Caf\u00e9 cr\u00e8me")}
            << QStringList{QStringLiteral("NOTE;CHARSET=ISO-8859-1:Caf\u00e9")};
        // The encoded N line is replaced by a plain UTF-8 one without its CHARSET and ENCODING
        // parameters, and the last name that was not edited is decoded into it.
        QTest::newRow("quoted-printable rewritten in UTF-8") << QByteArray(
            "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;;\r\nFN:J\xc3\xbcrgen M\xc3\xbcller\r\n")
                                                             << "FirstName=Hans"
                                                             << QStringList{QStringLiteral("N:M\u00fcller;Hans;;;"),
                                                                            QStringLiteral("FN:Hans M\u00fcller")}
                                                             << QStringList{};
        // The wrong label stays because the note was not edited. The card had no ADR line, so one
        // is made with the city in its fourth component and the other six empty.
        QTest::newRow("a mislabelled line not edited stays")
            << latin << "City=Boston"
            << QStringList{QStringLiteral("NOTE;CHARSET=ISO-8859-1:Caf\u00e9"), QStringLiteral("ADR:;;;Boston;;;")}
            << QStringList{};
        // The department is no field of the entry, so emptying the company clears only the first
        // component of ORG and does not remove the line.
        QTest::newRow("an emptied company leaves the department")
            << QByteArray("N:Lee;Ann;;;\r\nFN:Ann Lee\r\nORG:Acme;Sales\r\n")
            << "Company=" << QStringList{QStringLiteral("ORG:;Sales")} << QStringList{};
    }
    void mergeComponentByComponent()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, edit);
        QFETCH(QStringList, written);
        QFETCH(QStringList, gone);
        // Every row's card also gets a photo and a UID, which no edit touches, so that each row
        // checks their survival too.
        const QByteArray old =
            "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u1\r\n" + lines + "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\r\nEND:VCARD\r\n";
        interchange::ReadProblems problems;
        interchange::Contact before =
            interchange::contactsFromCards(interchange::readVCards(old), problems, false).front();
        QStringList shortened;
        // Cuts the values to the widths of the book's columns, so "Vandenberghe-Oppenheimer"
        // becomes "Vandenberghe-Oppenhe". Both before and now start from the cut form, as in a
        // real sync, where the merge must tell a value that was cut from one that was edited.
        interchange::fitToColumns(before, shortened); // as the book holds it
        interchange::Contact now = before;
        // Edits apply in order, so a number's index counts the list as the edits before it left
        // it. No value may contain "; ", since the text is split there.
        for (const QString &one : edit.split(QStringLiteral("; "))) { // edits made together
            // For "number 1=6175550199", what is "number 1", value is "6175550199" and n is 1.
            // Only the first "=" divides, so a value may contain more of them. A plain field name
            // has no second word, and its n is not used.
            const QString what = one.section(QLatin1Char('='), 0, 0), value = one.section(QLatin1Char('='), 1);
            const int n = what.section(QLatin1Char(' '), 1).toInt();
            if (what.startsWith(QLatin1String("number ")))
                now.numbers[size_t(n)].number = value;
            else if (what.startsWith(QLatin1String("type ")))
                now.numbers[size_t(n)].type = value;
            else if (what.startsWith(QLatin1String("notes ")))
                now.numbers[size_t(n)].notes = value;
            else if (what.startsWith(QLatin1String("drop ")))
                now.numbers.erase(now.numbers.begin() + n);
            else if (what == QLatin1String("add"))
                now.numbers.push_back({value, QString(), QStringLiteral("Other"), QString()});
            else
                for (int f = 0; f < interchange::FieldCount; ++f)
                    if (interchange::fieldName(f) == what)
                        now.fields[size_t(f)] = value;
        }
        // Guards the table itself: a misspelt field name matches nothing and would leave the entry
        // unchanged, and the row would then test no edit at all.
        QVERIFY(fingerprint(now) != fingerprint(before));
        const QByteArray merged = mergeIntoCard(old, before, now);
        // Splitting the card first makes the contains calls below compare whole lines, so a line
        // with one parameter too many does not pass.
        QStringList got;
        for (const QByteArray &l : interchange::contentLines(merged))
            got << QString::fromUtf8(l);
        for (const QString &line : written)
            QVERIFY2(got.contains(line), qPrintable(line + QStringLiteral("\n---\n") + got.join('\n')));
        for (const QString &line : gone)
            QVERIFY2(!got.contains(line), qPrintable(line + QStringLiteral("\n---\n") + got.join('\n')));
        // Everything the edit did not touch is as it was.
        for (const char *kept : {"UID:u1", "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ", "VERSION:3.0"})
            QVERIFY2(got.contains(QString::fromLatin1(kept)), kept);
        // Read back, the card gives the entry as it is now.
        interchange::Contact back =
            interchange::contactsFromCards(interchange::readVCards(merged), problems, false).front();
        // The entry holds the cut ones, so the same cut is made before the two are compared.
        interchange::fitToColumns(back, shortened);
        // The type an added number gets here is "Other", and its line in the card names no such
        // type. An empty type read back therefore counts as "Other".
        for (interchange::ContactNumber &x : back.numbers)
            if (x.type == QLatin1String("Other") || x.type.isEmpty())
                x.type = QStringLiteral("Other");
        QCOMPARE(fingerprint(back), fingerprint(now));
    }

    // Servers store a phone's card re-encoded in UTF-8 under its old label: valid UTF-8 is read as
    // UTF-8 whatever the label says; other bytes as the label (or Latin-1) says.
    void charsetLabelsYieldToUtf8_data()
    {
        // All the rows must give the same word. C3 A9 is valid UTF-8 and is read so in spite of
        // its label; a lone E9 at the end of a line is not valid UTF-8, so it is read as Latin-1,
        // with or without a label.
        QTest::addColumn<QByteArray>("note");
        QTest::newRow("UTF-8 labelled Latin-1") << QByteArray("NOTE;CHARSET=ISO-8859-1:Caf\xc3\xa9");
        QTest::newRow("Latin-1 labelled Latin-1") << QByteArray("NOTE;CHARSET=ISO-8859-1:Caf\xe9");
        QTest::newRow("Latin-1 unlabelled") << QByteArray("NOTE:Caf\xe9");
        QTest::newRow("UTF-8 quoted-printable labelled Latin-1")
            << QByteArray("NOTE;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Caf=C3=A9");
    }
    void charsetLabelsYieldToUtf8()
    {
        QFETCH(QByteArray, note);
        interchange::ReadProblems problems;
        // Version 2.1 is the vCard version that defines the CHARSET parameter and quoted-printable
        // values.
        const auto read = interchange::contactsFromCards(
            interchange::readVCards("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Ann\r\n" + note + "\r\nEND:VCARD\r\n"),
            problems, false);
        QCOMPARE(read.front().fields[interchange::Comment], QStringLiteral("Caf\u00e9"));
    }

    void fidelity_data()
    {
        // The prefix names the old lines to take out of the card and the last column the lines to
        // put in their place, so fidelity can work out the whole expected card from the one
        // before.
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("edit");      // "Field=value" or "number N=digits"
        QTest::addColumn<QString>("prefix");    // the line that edit rewrites, by its start
        QTest::addColumn<QStringList>("lines"); // what stands there afterwards
        // Every edit runs against both servers, because they may store and hand back the same card
        // in different forms.
        for (const char *server : {"radicale", "xandikos"}) {
            const QString s = QString::fromLatin1(server);
            QTest::addRow("%s: first name", server)
                << s << "FirstName=Maxine"
                << "N:"
                << QStringList{QStringLiteral("N:Vandenberghe-Oppenheimer;Maxine;;;"),
                               QStringLiteral("FN:Maxine Vandenberghe-Oppenheimer")};
            QTest::addRow("%s: city", server)
                << s << "City=Chicago"
                << "ADR"
                << QStringList{QStringLiteral(
                       "ADR;TYPE=HOME:;;1234 Extraordinarily Long Boulevard Northwest;Chicago;IL;62701;USA")};
            QTest::addRow("%s: company", server) << s << "Company=Acme"
                                                 << "ORG" << QStringList{QStringLiteral("ORG:Acme;Research")};
            // The prefix matches the second number's line only. The first one starts with its
            // group name, "item1.TEL", and so stays among the lines that must not change.
            QTest::addRow("%s: one number", server)
                << s << "number 1=6175550199"
                << "TEL;TYPE=HOME" << QStringList{QStringLiteral("TEL;TYPE=HOME,VOICE:(617) 555-0199")};
            QTest::addRow("%s: comment", server) << s << "Comment=Th\u00e9"
                                                 << "NOTE" << QStringList{QStringLiteral("NOTE:Th\u00e9")};
        }
    }

    // A card holding more than the phone book can (a long name, street and company, labelled
    // numbers, a photo, a birthday, a mislabelled charset), synced down, edited here and synced up:
    // on a real server, the card afterwards is the one before with the edited lines alone changed.
    // A second card with an emoji at the end of a name of 20 characters comes down whole.
    void fidelity()
    {
        QFETCH(QString, server);
        QFETCH(QString, edit);
        QFETCH(QString, prefix);
        QFETCH(QStringList, lines);
        std::unique_ptr<Xandikos> xandikos;
        // The server init started is the default, and its link is already saved. For the other
        // server both addresses are replaced, and the link is saved again to point there.
        QUrl serverUrl = m_server->url(), collection = m_collection;
        if (server == QLatin1String("xandikos")) {
            xandikos = std::make_unique<Xandikos>(m_db->appDir() + QStringLiteral("xandikos"));
            QVERIFY2(xandikos->start(), qPrintable(xandikos->log()));
            serverUrl = xandikos->url();
            collection = xandikos->collection();
            saveLink(m_db->db, m_book, {serverUrl, collection, kUser, QString()});
        }
        const QByteArray rich =
            "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:fid-1\r\nN:Vandenberghe-Oppenheimer;Max;;;\r\n"
            "FN:Max Vandenberghe-Oppenheimer\r\nORG:Extraordinarily Long Company Name Incorporated;Research\r\n"
            "ADR;TYPE=HOME:;;1234 Extraordinarily Long Boulevard Northwest;Springfield;IL;62701;USA\r\n"
            "item1.TEL;TYPE=CELL;TYPE=pref:(617) 555-0101\r\nitem1.X-ABLabel:Lake house\r\n"
            "TEL;TYPE=HOME,VOICE:617-555-0102\r\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRg==\r\n"
            "BDAY:1980-02-29\r\nNOTE;CHARSET=ISO-8859-1:Caf\xc3\xa9 au lait\r\nEND:VCARD\r\n";
        // Eighteen letters and one emoji. The emoji takes two UTF-16 units, so the name is 20
        // units long, and a cut that fell between those two would leave half a character.
        const QString emojiName = QStringLiteral("Abcdefghijklmnopqr\U0001F600"); // 20 characters, 21 UTF-16 units
        const QByteArray emoji = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:fid-2\r\nN:" + emojiName.toUtf8()
            + ";Zo\xc3\xab;;;\r\nFN:Zo\xc3\xab " + emojiName.toUtf8() + "\r\nEND:VCARD\r\n";
        auto url = [&](const QString &name) { return serverUrl.resolved(QUrl(collection.path() + name)).toString(); };
        // Fetches the card with curl and not through the code under test, so that what is compared
        // is what the server really holds.
        auto get = [&](const QString &name) {
            QByteArray text;
            curl({url(name)}, &text);
            QStringList all;
            for (const QByteArray &l : interchange::contentLines(text))
                all << QString::fromUtf8(l);
            return all;
        };
        for (const auto &[name, text] :
             {std::pair{QStringLiteral("fid-1.vcf"), rich}, std::pair{QStringLiteral("fid-2.vcf"), emoji}})
            QCOMPARE(curl({QStringLiteral("-X"), QStringLiteral("PUT"), QStringLiteral("--data-binary"),
                           QStringLiteral("@-"), QStringLiteral("-H"), QStringLiteral("Content-Type: text/vcard"),
                           url(name)},
                          nullptr, text)
                         / 100,
                     2);
        // Builds its own client, because client() always goes to the Radicale server of init.
        const SyncSummary first =
            syncrun::runJob(m_db->db, m_book, std::make_unique<CardDavClient>(serverUrl, kUser, knownPassword(kPassword)));
        QCOMPARE(first.receivedNew, 2);
        // The lookup uses the full name, so a shortened one would not even be found and the result
        // would be empty.
        QCOMPARE(field(emojiName, QStringLiteral("LastName")), emojiName); // whole, not shortened
        // The long last name is found under its first 20 characters, the form the book holds.
        QCOMPARE(field(QStringLiteral("Vandenberghe-Oppenhe"), QStringLiteral("Comment")),
                 QStringLiteral("Caf\u00e9 au lait"));
        // Taken from the server after the first sync and not from the text that was sent, since a
        // server may rewrite a card when it stores it. What counts is that the second sync changes
        // nothing beyond the edit.
        const QStringList before = get(QStringLiteral("fid-1.vcf")), emojiBefore = get(QStringLiteral("fid-2.vcf"));

        const QString entries = store::quoteIdentifier(store::entryTable(m_book));
        const int id = entryIdOf(QStringLiteral("Vandenberghe-Oppenhe"));
        // For every edit but the number, what is a column name and goes into the UPDATE as such,
        // so the rows must use the names of real columns.
        const QString what = edit.section(QLatin1Char('='), 0, 0), value = edit.section(QLatin1Char('='), 1);
        // The row is found by the old number itself, so the index in "number 1" plays no part
        // here.
        if (what.startsWith(QLatin1String("number ")))
            m_db->db.execute(
                QStringLiteral("UPDATE %1 SET PhoneNumber = ?1 WHERE EntryID = ?2 AND PhoneNumber = '6175550102'")
                    .arg(store::quoteIdentifier(store::numberTable(m_book))),
                {value, id});
        else
            m_db->db.execute(QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE EntryID = ?%3").arg(entries, what).arg(2),
                             {value, id});
        const SyncSummary second =
            syncrun::runJob(m_db->db, m_book, std::make_unique<CardDavClient>(serverUrl, kUser, knownPassword(kPassword)));
        QCOMPARE(second.sentChanged, 1);

        // The expected card is the old one without the edited lines and with the new ones added.
        QStringList expected = before;
        expected.removeIf([&](const QString &l) {
            // An edit of the name changes N and FN, so the prefix "N:" removes both of them.
            return l.startsWith(prefix) || (prefix == QLatin1String("N:") && l.startsWith(QLatin1String("FN:")));
        });
        expected << lines;
        QStringList after = get(QStringLiteral("fid-1.vcf"));
        // Both lists are sorted, so the order of lines within the card does not matter, but a
        // lost, doubled or altered line does.
        expected.sort();
        after.sort();
        QCOMPARE(after, expected);
        // The second card was not edited, so the sync must not have written it back in a form of
        // its own.
        QCOMPARE(get(QStringLiteral("fid-2.vcf")), emojiBefore);
    }

    void hostileServer_data()
    {
        QTest::addColumn<QString>("attack");
        QTest::addColumn<QString>("mode"); // how hostile_dav.py misbehaves
        // Rows with an empty mode need no misbehaviour set on the server; the branch in
        // hostileServer brings the situation about itself, with the cards it puts, removes or
        // leaves out.
        const std::pair<const char *, const char *> rows[] = {{"redirect to another host", "redirect"},
                                                              {"hrefs outside the collection", "outside"},
                                                              {"extra and repeated cards", "extra"},
                                                              {"endless body", "endless"},
                                                              {"trickling body", "trickle"},
                                                              {"huge card", ""},
                                                              {"listing omits an edited card", ""},
                                                              {"mass delete", ""},
                                                              {"group card", ""}};
        for (const auto &[attack, mode] : rows)
            QTest::newRow(attack) << QString::fromLatin1(attack) << QString::fromLatin1(mode);
    }

    // A server that means harm: whatever it answers, the password goes to no other server, memory
    // stays bounded, and the book ends as it should.
    void hostileServer()
    {
        QFETCH(QString, attack);
        QFETCH(QString, mode);
        HostileDav dav(m_db->appDir() + QStringLiteral("hostile"));
        // The second server does nothing but listen. It is told to the first one as the place to
        // redirect to, and its request log must be empty at the end.
        HostileDav elsewhere(m_db->appDir() + QStringLiteral("elsewhere"));
        QVERIFY2(dav.start(), qPrintable(dav.log()));
        QVERIFY2(elsewhere.start(), qPrintable(elsewhere.log()));
        dav.set(QStringLiteral("other"), QString::number(elsewhere.port()));
        saveLink(m_db->db, m_book, {dav.url(), dav.collection(), kUser, QString()});
        // Four ordinary cards, put there before the mode is set. Most branches count entries
        // against this 4.
        for (int i = 1; i <= 4; ++i)
            dav.putCard(QStringLiteral("p%1.vcf").arg(i),
                        card(QStringLiteral("p%1").arg(i), QStringLiteral("Person%1").arg(i), QStringLiteral("P")));
        const QString entries = store::quoteIdentifier(store::entryTable(m_book));
        auto count = [&] { return m_db->db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(entries)).toInt(); };
        // The messages checked below quote these limits: 4 << 20 bytes is the "4 MB", 256 << 10
        // the "256 KB", and the 3 seconds appear as such. Change the values and the texts
        // together.
        Limits limits;
        limits.answerBytes = 4 << 20;
        limits.cardBytes = 256 << 10;
        limits.requestSeconds = 3;
        auto hostileSync = [&](const SyncOptions &options = {}) {
            auto client = std::make_unique<CardDavClient>(dav.url(), kUser, knownPassword(kPassword));
            client->setLimits(limits);
            return syncrun::runJob(m_db->db, m_book, std::move(client), options);
        };
        // Returns the message when the sync fails in the expected way. Otherwise it returns a text
        // that says what happened instead, so the caller's check for certain words fails and
        // prints it.
        auto failure = [&](SyncError::Kind kind) {
            try {
                hostileSync();
            } catch (const SyncError &e) {
                if (e.kind() == kind)
                    return e.message();
                return QStringLiteral("another error: ") + e.message();
            }
            return QStringLiteral("no error");
        };
        // The peak of a process never falls, so the difference at the end shows how far this sync
        // pushed it up.
        const qint64 peakBefore = peakMemory();
        dav.set(QStringLiteral("mode"), mode);
        if (attack == QLatin1String("redirect to another host")) {
            const QString why = failure(SyncError::Outside);
            QVERIFY2(why.contains(QStringLiteral("another server")), qPrintable(why));
            // The sync stopped at the redirect, so not even the four ordinary cards were taken.
            QCOMPARE(count(), 0);
        } else if (attack == QLatin1String("hrefs outside the collection")) {
            const SyncSummary s = hostileSync();
            QCOMPARE(count(), 4);
            // Three strange addresses are reported, and the four proper cards come down all the
            // same. One bad href does not spoil the rest of the answer.
            QCOMPARE(s.outside.size(), 3);
            QVERIFY(s.text(m_book).contains(QStringLiteral("Addresses outside the address book")));
            // Goes through every request the server saw: each must lie in the address book, and
            // none in a folder below it, so the strange addresses were left alone and not just
            // reported.
            for (const QJsonObject &r : dav.requests())
                QVERIFY2(r[QStringLiteral("path")].toString().startsWith(QStringLiteral("/dav/book/"))
                             && !r[QStringLiteral("path")].toString().contains(QStringLiteral("/sub/")),
                         qPrintable(r[QStringLiteral("path")].toString()));
        } else if (attack == QLatin1String("extra and repeated cards")) {
            const SyncSummary s = hostileSync();
            QCOMPARE(count(), 4);
            QCOMPARE(s.receivedNew, 4);
            // Cards the server sent without being asked for are listed in the summary instead of
            // becoming entries.
            QVERIFY(!s.notAsked.isEmpty());
            QCOMPARE(dav.cardCount(), 4); // nothing taken twice went back up
            for (const QJsonObject &r : dav.requests())
                QVERIFY(r[QStringLiteral("method")].toString() != QLatin1String("PUT"));
        } else if (attack == QLatin1String("endless body")) {
            const QString why = failure(SyncError::TooLarge);
            QVERIFY2(why.contains(QStringLiteral("larger than 4 MB")), qPrintable(why));
            // An answer that is cut off for its size must leave nothing half taken in the book.
            QCOMPARE(count(), 0);
        } else if (attack == QLatin1String("trickling body")) {
            const QString why = failure(SyncError::TooSlow);
            QVERIFY2(why.contains(QStringLiteral("longer than 3 seconds")), qPrintable(why));
            QCOMPARE(count(), 0);
        } else if (attack == QLatin1String("huge card")) {
            // The note is 5 MB, above both the limit for a card and the limit for a whole answer.
            // The sync must still skip just this card and take the other four.
            dav.putCard(QStringLiteral("huge.vcf"),
                        card(QStringLiteral("huge"), QStringLiteral("Huge"), QStringLiteral("H"),
                             QStringLiteral("NOTE:%1\r\n").arg(QString(5 << 20, QLatin1Char('x')))));
            const SyncSummary s = hostileSync();
            QCOMPARE(count(), 4);
            QCOMPARE(s.skipped.size(), 1);
            QVERIFY2(s.skipped.front().contains(QStringLiteral("huge.vcf: larger than 256 KB")),
                     qPrintable(s.skipped.front()));
            // Not read again while it stays as it is.
            QCOMPARE(hostileSync().skipped.size(), 0);
        } else if (attack == QLatin1String("listing omits an edited card")) {
            QCOMPARE(hostileSync().receivedNew, 4);
            m_db->db.execute(
                QStringLiteral("UPDATE %1 SET Comment = 'edited here' WHERE LastName = 'Person1'").arg(entries));
            // Both cards still exist, but the listing no longer names them, which to the sync
            // looks like two deletions. Only Person1 was edited here since the last sync.
            dav.set(QStringLiteral("omit"), QStringLiteral("p1.vcf p2.vcf"));
            const SyncSummary s = hostileSync();
            // The edited entry stays and goes up again; the other one left out was deleted there.
            QCOMPARE(field(QStringLiteral("Person1"), QStringLiteral("Comment")), QStringLiteral("edited here"));
            QCOMPARE(entryIdOf(QStringLiteral("Person2")), 0);
            QCOMPARE(s.keptDeleted, QStringList{QStringLiteral("P Person1")});
            QCOMPARE(s.sentNew, 1);
            // Of the four entries only Person2 went, as it had no local change to lose. Person1
            // was kept and sent up as a new card.
            QCOMPARE(count(), 3);
        } else if (attack == QLatin1String("mass delete")) {
            QCOMPARE(hostileSync().receivedNew, 4);
            for (int i = 1; i <= 3; ++i)
                dav.removeCard(QStringLiteral("p%1.vcf").arg(i));
            const QString why = failure(SyncError::MassDelete);
            // Three of four entries gone is taken for a fault of the server until the user says
            // otherwise. The sync stops before it deletes any, so the count is still 4.
            QVERIFY2(why.contains(QStringLiteral("no longer holds 3 of the 4 entries")), qPrintable(why));
            QCOMPARE(count(), 4);
            SyncOptions allowed;
            allowed.allowMassDelete = true;
            // The refusal must not have used up the change: the same three deletions are still
            // there for the sync that is allowed to make them.
            QCOMPARE(hostileSync(allowed).receivedDeleted, 3);
            QCOMPARE(count(), 1);
        } else if (attack == QLatin1String("group card")) {
            // Groups come in two forms, an X- property in a version 3.0 card and KIND in version
            // 4.0. Both must be seen as groups and not as people.
            const QByteArray group =
                "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:g1\r\nFN:Family\r\nN:Family;;;;\r\n"
                "X-ADDRESSBOOKSERVER-KIND:group\r\nX-ADDRESSBOOKSERVER-MEMBER:urn:uuid:p1\r\nEND:VCARD\r\n";
            const QByteArray kind4 = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:g2\r\nFN:Work\r\nKIND:group\r\nEND:VCARD\r\n";
            dav.putCard(QStringLiteral("g1.vcf"), group);
            dav.putCard(QStringLiteral("g2.vcf"), kind4);
            const SyncSummary s = hostileSync();
            QCOMPARE(count(), 4);
            QCOMPARE(s.groups.size(), 2);
            // Groups are listed in the summary, but they do not make the sync count as incomplete.
            QVERIFY(s.complete());
            QCOMPARE(entryIdOf(QStringLiteral("Family")), 0);
            // A second sync gives the program another chance to write to or delete the group
            // cards, before the two checks below compare them with what was put there.
            hostileSync();
            QCOMPARE(dav.card(QStringLiteral("g1.vcf")), group);
            QCOMPARE(dav.card(QStringLiteral("g2.vcf")), kind4);
        }
        // No request went elsewhere, and none carried the password anywhere but to the server chosen.
        QVERIFY(elsewhere.requests().isEmpty());
        // The Host header shows which server the client believed it was talking to, so each
        // request must name this one's address and port.
        for (const QJsonObject &r : dav.requests())
            QCOMPARE(r[QStringLiteral("host")].toString(), QStringLiteral("127.0.0.1:%1").arg(dav.port()));
        // The bound is 256 MB, far above the 4 MB allowed for an answer, so ordinary use of memory
        // passes and an answer collected without end does not.
        QVERIFY2(peakMemory() - peakBefore < (256 << 20), qPrintable(QString::number(peakMemory() - peakBefore)));
        QCOMPARE(m_db->db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QVERIFY(!passwordInFile());
    }

    void plainHttpOnlyOnThisMachine_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << QStringLiteral("https://dav.example.org/") << true;
        QTest::newRow("bare name means https") << QStringLiteral("dav.example.org") << true;
        QTest::newRow("http elsewhere") << QStringLiteral("http://dav.example.org/") << false;
        QTest::newRow("http loopback") << QStringLiteral("http://127.0.0.1:5232/") << true;
        QTest::newRow("http localhost") << QStringLiteral("http://localhost/") << true;
        QTest::newRow("not a server") << QStringLiteral("ftp://dav.example.org/") << false;
    }
    // Sends no request: the address alone decides. Both turning the text into an address and
    // making the client stand inside the try, so a refusal from either one counts.
    void plainHttpOnlyOnThisMachine()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        bool refused = false;
        try {
            CardDavClient dav(CardDavClient::serverUrl(address), kUser, {});
        } catch (const SyncError &e) {
            // Only the Insecure kind counts as a refusal. Any other SyncError leaves refused
            // false, and a row that expects a refusal would then fail.
            refused = e.kind() == SyncError::Insecure;
        }
        QCOMPARE(!refused, allowed);
    }

    // A certificate no one vouches for is refused and said, never passed over.
    void untrustedCertificateRefused()
    {
        // A second server, started with TLS and a certificate that it signed itself.
        Radicale tls(m_db->appDir() + QStringLiteral("tls"), true);
        QVERIFY2(tls.start(), qPrintable(tls.log()));
        CardDavClient dav(tls.url(), kUser, knownPassword(kPassword));
        try {
            runToEnd(dav.discover());
            // Reached only if discover accepted the certificate.
            QFAIL("no error");
        } catch (const SyncError &e) {
            QCOMPARE(e.kind(), SyncError::Insecure);
            QVERIFY2(e.message().startsWith(QStringLiteral("The server's certificate was not accepted: ")), qPrintable(e.message()));
            // The reason comes from the TLS library, so the case of its letters is left open.
            QVERIFY2(e.message().contains(QStringLiteral("self-signed"), Qt::CaseInsensitive), qPrintable(e.message()));
        }
    }

    // Wrong password: one clear message, and the book as it was.
    void wrongPasswordRefused()
    {
        addEntry(1, QStringLiteral("Lee"), QStringLiteral("Ann"));
        try {
            syncrun::runJob(m_db->db, m_book,
                            std::make_unique<CardDavClient>(m_server->url(), kUser, knownPassword(QStringLiteral("wrong"))));
            QFAIL("no error");
        } catch (const SyncError &e) {
            // The kind lets callers tell a wrong password from a lost network, and the exact text
            // is what the user reads.
            QCOMPARE(e.kind(), SyncError::Refused);
            QCOMPARE(e.message(), QStringLiteral("The server refused the user name or password."));
        }
        QVERIFY(!passwordInFile());
    }

    // Without a window: the first run links (finding or making the address book), later runs sync.
    void commandLine()
    {
        addEntry(1, QStringLiteral("Lee"), QStringLiteral("Ann"), QString(), QStringLiteral("6175550101"));
        // Undoes the link init made, so that the first run below meets a book without one.
        removeLink(m_db->db, m_book);
        // Closed so that the program under test has the file to itself. From here on m_db->db must
        // not be used, so the test reads the book through connections of its own.
        m_db->db.close();
        auto run = [&](const QStringList &args, const QString &password, QString *out, QString *err) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Without these variables the program finds no display and no session bus, so a run
            // that needed a window would fail here.
            for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
                env.remove(QString::fromLatin1(name));
            // A null password means that the variable is not set at all, which differs from an
            // empty one. The run with the password in the address relies on this.
            if (password.isNull())
                env.remove(QStringLiteral("ONDREVO_PASSWORD"));
            else
                env.insert(QStringLiteral("ONDREVO_PASSWORD"), password);
            // Keeps the program's settings inside the test's folder, away from the user's own. The
            // test later deletes this folder to act as another machine.
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_db->appDir() + QStringLiteral("config"));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(ONDREVO_EXE), QStringList{QStringLiteral("--database"), m_db->database()} + args);
            p.waitForFinished(60000);
            *out = QString::fromUtf8(p.readAllStandardOutput());
            *err = QString::fromUtf8(p.readAllStandardError());
            return p.exitCode();
        };
        QString out, err;
        // Exit codes as checked here: 0 for a finished sync, 1 for one that failed or was refused,
        // 2 for options that do not go together.
        QCOMPARE(run({QStringLiteral("--sync"), m_book}, kPassword, &out, &err), 1);
        QVERIFY2(err.contains(QStringLiteral("not linked")), qPrintable(err));
        QCOMPARE(run({QStringLiteral("--sync"), m_book, QStringLiteral("--server"), m_server->url().toString(),
                      QStringLiteral("--user"), kUser},
                     QStringLiteral("wrong"), &out, &err),
                 1);
        QVERIFY2(err.contains(QStringLiteral("refused the user name or password")), qPrintable(err));
        // Neither stream may repeat the password, even when it is the wrong one.
        QVERIFY(!err.contains(QStringLiteral("wrong")) && !out.contains(QStringLiteral("wrong")));
        // The book is called Friends; the name given in lower case must find it.
        QCOMPARE(run({QStringLiteral("--sync"), QStringLiteral("friends"), QStringLiteral("--server"),
                      m_server->url().toString(), QStringLiteral("--user"), kUser},
                     kPassword, &out, &err),
                 0);
        QVERIFY2(out.contains(QStringLiteral("1 new, 0 changed and 0 deleted entries sent")), qPrintable(out + err));
        QVERIFY(!out.contains(kPassword) && !err.contains(kPassword));
        QCOMPARE(run({QStringLiteral("--sync"), m_book}, kPassword, &out, &err), 0);
        QVERIFY2(out.contains(QStringLiteral("0 new, 0 changed and 0 deleted entries sent; 0 new")), qPrintable(out + err));
        // --format does not belong with --sync, and the program says so with the code for wrong
        // usage instead of ignoring it.
        QCOMPARE(run({QStringLiteral("--sync"), m_book, QStringLiteral("--format"), QStringLiteral("csv")}, kPassword,
                     &out, &err),
                 2);

        // A link that came with the file (made on another machine) is not used until named here.
        QDir(m_db->appDir() + QStringLiteral("config")).removeRecursively();
        // The settings folder was just deleted, so the link in the file is no longer known to this
        // machine. The run is refused although the password is right.
        QCOMPARE(run({QStringLiteral("--sync"), m_book}, kPassword, &out, &err), 1);
        QVERIFY2(err.contains(QStringLiteral("not made on this machine")) && err.contains(QStringLiteral("as ann")),
                 qPrintable(err));
        // A password written in the address is used, and neither stored nor printed.
        QUrl withPassword = m_server->url();
        // The password variable is not set for the next run, so the password can come only from
        // this address. Naming the server also makes the link this machine's own again, which the
        // plain run after it shows.
        withPassword.setUserName(kUser);
        withPassword.setPassword(kPassword);
        QCOMPARE(run({QStringLiteral("--sync"), m_book, QStringLiteral("--server"), withPassword.toString()}, QString(),
                     &out, &err),
                 0);
        QVERIFY2(!(out + err).contains(QStringLiteral("s3cret")), qPrintable(out + err));
        QCOMPARE(run({QStringLiteral("--sync"), m_book}, kPassword, &out, &err), 0);
        // A server that lost most of the book: nothing deleted until --allow-mass-delete.
        {
            // The braces close this connection before the program runs on the same file again.
            store::Database db;
            store::OpenPhoneDatabase(db, m_db->database());
            const std::optional<Link> link = readLink(db, m_book);
            QVERIFY(link);
            // The link must have been saved without the user name and password that the address
            // carried.
            QVERIFY(link->server.password().isEmpty() && link->server.userName().isEmpty());
            // Adds entries 2 to 5 beside Lee, which makes the five that the mass-delete message
            // counts.
            for (int i = 2; i <= 5; ++i)
                db.execute(QStringLiteral("INSERT INTO %1 (EntryID, LastName) VALUES (?1, ?2)")
                               .arg(store::quoteIdentifier(store::entryTable(m_book))),
                           {i, QStringLiteral("Extra%1").arg(i)});
        }
        QVERIFY(!passwordInFile());
        QCOMPARE(run({QStringLiteral("--sync"), m_book}, kPassword, &out, &err), 0);
        // serverCards lists m_collection, which until now was the address book of init and not the
        // one the command-line runs sync with.
        m_collection = readLinkOf(m_db->database()); // the address book the first run made
        // Deletes the four Extra cards and leaves Lee's, so 4 of 5 entries are gone on the server.
        for (const auto &[href, text] : serverCards())
            if (text.contains("Extra"))
                QCOMPARE(curl({QStringLiteral("-X"), QStringLiteral("DELETE"), m_server->url(href).toString()}), 200);
        QVERIFY2(run({QStringLiteral("--sync"), m_book}, kPassword, &out, &err) == 1, qPrintable(out + err));
        QVERIFY2(err.contains(QStringLiteral("no longer holds 4 of the 5 entries"))
                     && err.contains(QStringLiteral("--allow-mass-delete")),
                 qPrintable(err));
        // The refused run changed nothing, so the same command with the option added finds the
        // four deletions still waiting.
        QCOMPARE(run({QStringLiteral("--sync"), m_book, QStringLiteral("--allow-mass-delete")}, kPassword, &out, &err),
                 0);
        QVERIFY2(out.contains(QStringLiteral("0 new, 0 changed and 4 deleted entries received")),
                 qPrintable(out + err));
        // The address book gone: the message names the way out, and --unlink takes it.
        QCOMPARE(curl({QStringLiteral("-X"), QStringLiteral("DELETE"), readLinkOf(m_db->database()).toString()}), 200);
        // The whole collection is gone and not just its cards. That must end in an error which
        // names the two options, not in a book that is emptied.
        QCOMPARE(run({QStringLiteral("--sync"), m_book}, kPassword, &out, &err), 1);
        QVERIFY2(err.contains(QStringLiteral("--relink")) && err.contains(QStringLiteral("--unlink")), qPrintable(err));
        QCOMPARE(run({QStringLiteral("--sync"), m_book, QStringLiteral("--unlink")}, kPassword, &out, &err), 0);
        // readLinkOf gives an invalid address once the book has no link.
        QVERIFY(!readLinkOf(m_db->database()).isValid());
    }

private:
    // The collection a database's link names (invalid when unlinked), read on a connection of its own.
    QUrl readLinkOf(const QString &file)
    {
        // Works while m_db->db is closed, as it is in commandLine, and sees what is really in the
        // file.
        store::Database db;
        store::OpenPhoneDatabase(db, file);
        const std::optional<Link> link = readLink(db, m_book);
        return link ? link->collection : QUrl();
    }

    // The most memory this process has held so far (bytes).
    static qint64 peakMemory()
    {
        // Linux reports the peak as a line such as "VmHWM:   51200 kB". The first six characters
        // are the label, and the number is in units of 1024 bytes, so this gives 52428800. Where
        // the file or the line does not exist the result is 0.
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
        return 0;
    }

    // The password never reaches the database file.
    bool passwordInFile()
    {
        // Searches the raw bytes of the file, so it does not matter which table or column a
        // password would have ended up in.
        QFile f(m_db->database());
        f.open(QIODevice::ReadOnly);
        return f.readAll().contains(kPassword.toUtf8());
    }
};

// Gives the tests an application object and event loop without a GUI, which the network requests
// and the waiting macros need, so they also run on a machine without a display.
QTEST_GUILESS_MAIN(TestSync)
#include "tst_sync.moc"
