/*
 * Brings one Phone Book and one CardDAV address book into step, and keeps in the database which
 * server card stands for which entry. A SyncJob runs an Engine as a coroutine; each round takes
 * the server's changes down first and then sends local ones up, for up to three rounds. A change
 * is found by comparing an entry's fingerprint with the one stored in its row when both sides last
 * agreed, so rows and entries must be written together. The link's functions look after the tables
 * that an Engine needs before it can run. Errors travel as exceptions to the job, which turns them
 * into signals.
 */
#include "Sync.h"

#include "CardMerge.h"
#include "interchange/FormatError.h"
#include "interchange/Interchange.h"
#include "store/FieldValues.h"
#include "store/PhoneBookTables.h"
#include "store/Schema.h"
#include "store/Summary.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QUuid>

#include <map>

namespace carddav {

using namespace interchange;
using store::quoteIdentifier;

// Gives nothing both when the book has no link table and when that table is empty; run() reports
// either as a book that is not linked.
std::optional<Link> readLink(store::Database &db, const QString &book)
{
    const QString table = store::syncLinkTable(book);
    if (!db.hasTable(table))
        return std::nullopt;
    store::Query q = db.query(
        QStringLiteral("SELECT Server, Collection, UserName, SyncToken FROM %1 LIMIT 1").arg(quoteIdentifier(table)));
    if (!q.next())
        return std::nullopt;
    // A password an older version kept in the address is never used or shown.
    return Link{QUrl(q.value(0).toString()).adjusted(QUrl::RemoveUserInfo),
                QUrl(q.value(1).toString()).adjusted(QUrl::RemoveUserInfo), q.value(2).toString(),
                q.value(3).toString()};
}

namespace {
// The key hashes origin, collection and user, parted by line feeds, so a change to any of them
// needs a new confirmation. The sync token is left out, since it changes from sync to sync while
// the link stays the same.
QString linkKey(const Link &link)
{
    const QByteArray text = (originOf(link.server) + QLatin1Char('\n') + link.collection.toString(QUrl::RemoveUserInfo)
                             + QLatin1Char('\n') + link.user)
                                .toUtf8();
    return QStringLiteral("confirmed/")
        + QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

// Confirmations are kept in the user's configuration and not in the database, so a phone book file
// brought from another computer does not bring its own confirmation along.
QSettings confirmations()
{
    return {QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                + QStringLiteral("/Ondrevo/SyncLinks.ini"),
            QSettings::IniFormat};
}
} // namespace

// A key that was not stored gives an invalid QVariant, which reads as false: an unknown link
// counts as not confirmed.
bool linkConfirmed(const Link &link) { return confirmations().value(linkKey(link)).toBool(); }

void confirmLink(const Link &link)
{
    QSettings settings = confirmations();
    settings.setValue(linkKey(link), true);
    settings.sync();
}

QString describeLink(const Link &link)
{
    // The three values go in through one arg() call, which fills all places in a single pass. The
    // path is decoded text and could hold something like "%2", which chained calls would take for
    // a place to fill.
    return QCoreApplication::translate("Sync", "the address book %1 on %2 as %3")
        .arg(link.collection.path(), link.server.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery),
             link.user.isEmpty() ? QStringLiteral("no user") : link.user);
}

// Saving the same collection again, say with another user, keeps the card rows, so the next sync
// goes on from them. The token is stored as the caller passes it.
void saveLink(store::Database &db, const QString &book, const Link &link)
{
    db.stopReads();
    db.clearCache();
    store::Transaction transaction(db);
    const std::optional<Link> old = readLink(db, book);
    const QString links = store::syncLinkTable(book), cards = store::syncCardTable(book);
    // The rows name cards by their address in the old collection. Kept for another collection,
    // they would look like cards deleted there, and their entries would be deleted here.
    if (old && old->collection != link.collection) {
        db.dropTable(links);
        db.dropTable(cards);
    }
    if (!db.hasTable(links))
        store::createOwnTable(db, store::ownTable(links));
    if (!db.hasTable(cards))
        store::createOwnTable(db, store::ownTable(cards));
    // Emptied before the insert, so the table holds one row at most, which is what the LIMIT 1 in
    // readLink() counts on.
    db.execute(QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(links)));
    db.execute(QStringLiteral("INSERT INTO %1 (Server, Collection, UserName, SyncToken) VALUES (?1, ?2, ?3, ?4)")
                   .arg(quoteIdentifier(links)),
               {link.server.toString(QUrl::RemoveUserInfo), link.collection.toString(QUrl::RemoveUserInfo), link.user,
                link.token});
    transaction.commit();
}

// Takes away both tables in one transaction and leaves the entries alone. Linked again later, the
// entries have no rows, and receive() pairs them with equal cards by fingerprint.
void removeLink(store::Database &db, const QString &book)
{
    db.stopReads();
    db.clearCache();
    store::Transaction transaction(db);
    for (const QString &table : {store::syncCardTable(book), store::syncLinkTable(book)})
        if (db.hasTable(table))
            db.dropTable(table);
    transaction.commit();
}

namespace {

// What the sync knows of one server card. The card's text is not held here: storedCard() reads it
// for one address when it is needed, so a large book's cards are not all in memory.
struct Row {
    QString href;
    // Unset for a card that has no entry, such as a contact group or a card that could not be
    // read.
    std::optional<int> entryId;
    // The server's tag for the version last taken or sent. Empty means that version is not known:
    // down() then fetches the card once a listing names it, and sendDeleted() leaves it alone.
    QByteArray etag;
    // The entry's fingerprint when both sides last agreed. An entry in step whose fingerprint now
    // differs was changed here.
    QString mapped;
    int status = store::kSyncInStep;
};

// One sync from start to end. It holds references to the database, the client and the job, so all
// three must outlive it, also while it waits for the server.
class Engine {
public:
    Engine(store::Database &db, const QString &book, CardDavClient &dav, SyncJob &job, const SyncOptions &options)
        : m_db(db), m_book(book), m_dav(dav), m_job(job), m_options(options), m_limits(dav.limits()),
          m_entries(quoteIdentifier(store::entryTable(book))), m_numbers(quoteIdentifier(store::numberTable(book))),
          m_cards(quoteIdentifier(store::syncCardTable(book)))
    {
        m_types.load(db);
    }
    // A sync abandoned where it waited (its job deleted) keeps the record of what the server took.
    ~Engine()
    {
        // An exception that left a destructor would end the program, so a failed commit is
        // swallowed here.
        try {
            commitRecords();
        } catch (const std::exception &) {
            // the next sync finds those cards by their 412 and reads them back
        }
    }
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // Ends with the first round in which up() has nothing to send. With one entry changed here,
    // round one sends it, and round two finds the server's tag equal to the stored one, sends
    // nothing and stops the loop.
    Task<SyncSummary> run()
    {
        const std::optional<Link> link = readLink(m_db, m_book);
        if (!link)
            throw SyncError(
                SyncError::NotFound,
                QCoreApplication::translate("Sync", "The %1 Phone Book is not linked to an address book.").arg(m_book));
        m_link = *link;
        m_db.stopReads();
        // Down, then up; what went up can meet a change made meanwhile (a 412), which the next
        // round brings down as a conflict and sends up again.
        for (int round = 0; round < 3; ++round) {
            co_await down();
            const bool sent = co_await up();
            if (!sent)
                break;
        }
        m_summary.outside = m_dav.outside();
        m_summary.notAsked = m_dav.notAsked();
        co_return m_summary;
    }

private:
    // Before each request: said, and the place where a cancel takes effect between requests.
    void step(const QString &what, int done, int total)
    {
        if (!m_job.isCancelled())
            emit m_job.progress(what, done, total);
        // Read again after the signal, because a handler of progress() may itself have cancelled
        // the job.
        if (m_job.isCancelled())
            throw SyncError(SyncError::Cancelled, QCoreApplication::translate("Sync", "The sync was cancelled."));
    }

    // Every entry with its numbers, as the phone book holds them now.
    std::map<int, Contact> readEntries()
    {
        std::map<int, Contact> all;
        {
            store::Query e = m_db.query(QStringLiteral("SELECT EntryID, LastName, FirstName, Company, Address1, "
                                                       "Address2, City, State, Zip, EMailAddress, Comment FROM %1")
                                            .arg(m_entries));
            while (e.next()) {
                Contact c;
                // Column 0 is EntryID, so field f is in column f + 1: fields[0] is LastName and
                // fields[9] is Comment. The SELECT must keep its columns in the order of the
                // contact's fields.
                for (int f = 0; f < FieldCount; ++f)
                    c.fields[size_t(f)] = e.value(f + 1).toString();
                all.emplace(e.value(0).toInt(), std::move(c));
            }
        }
        // Ordered by rowid, which gives the numbers in the order writeNumbers() inserted them.
        // Numbers whose EntryID has no entry are passed over below.
        store::Query n = m_db.query(
            QStringLiteral("SELECT EntryID, PhoneNumber, Extension, PhoneType, Notes FROM %1 ORDER BY rowid").arg(m_numbers));
        while (n.next()) {
            const auto it = all.find(n.value(0).toInt());
            if (it != all.end())
                it->second.numbers.push_back({n.value(1).toString().trimmed(), n.value(2).toString().trimmed(),
                                              m_types.descriptionOfCode(n.value(3).toInt()), n.value(4).toString()});
        }
        // Fingerprints are taken only now that the numbers are attached. They are rebuilt with
        // every read, so m_prints has a value for each entry returned, and the at() calls
        // elsewhere rely on that.
        m_prints.clear();
        for (auto &[id, c] : all) {
            c.label = labelOf(c);
            if (c.label.isEmpty())
                c.label = QStringLiteral("entry %1").arg(id);
            m_prints.emplace(id, fingerprint(c));
        }
        return all;
    }

    std::map<QString, Row> readRows()
    {
        std::map<QString, Row> rows;
        store::Query q = m_db.query(QStringLiteral("SELECT Href, EntryID, ETag, Mapped, Status FROM %1").arg(m_cards));
        while (q.next()) {
            Row r;
            r.href = q.value(0).toString();
            // A NULL must stay apart from a number: toInt() would turn it into entry 0.
            if (!q.value(1).isNull())
                r.entryId = q.value(1).toInt();
            r.etag = q.value(2).toString().toUtf8();
            r.mapped = q.value(3).toString();
            r.status = q.value(4).toInt();
            // The pair builds its key before its value, so the address is copied from r before r
            // is moved away.
            rows.emplace(r.href, std::move(r));
        }
        return rows;
    }

    // A card that cannot be parsed counts as no group, so the callers go on with it as with a
    // person's card.
    static bool holdsGroup(const QByteArray &card)
    {
        try {
            return isGroupCard(readVCards(card).front());
        } catch (const std::exception &) {
            return false;
        }
    }

    QByteArray storedCard(const QString &href)
    {
        return m_db.scalar(QStringLiteral("SELECT Card FROM %1 WHERE Href = ?1").arg(m_cards), {href}).toString().toUtf8();
    }

    // Turns each type into its code and back, which gives the text readEntries() will later read
    // for it. Without this, a type the phone book stores under another name would give a different
    // fingerprint, and the entry would look changed here right after it was received.
    void normaliseTypes(Contact &c) const
    {
        for (ContactNumber &n : c.numbers)
            n.type = m_types.descriptionOfCode(m_types.codeForDescription(n.type));
    }

    // Replaces all numbers of the entry. It belongs inside the caller's transaction, since between
    // the delete and the inserts the entry has no numbers.
    void writeNumbers(int id, const Contact &c)
    {
        m_db.execute(QStringLiteral("DELETE FROM %1 WHERE EntryID = ?1").arg(m_numbers), {id});
        for (const ContactNumber &n : c.numbers)
            m_db.execute(store::insertStatement(store::numberTable(m_book), store::numberColumns()),
                         {id, n.number, store::TextToField(n.extension), m_types.codeForDescription(n.type),
                          store::TextToField(n.notes)});
    }

    void updateEntry(int id, const Contact &c)
    {
        std::vector<QVariant> values;
        for (const QString &f : c.fields)
            values.push_back(store::TextToField(f));
        // The ten fields take ?1 to ?10 in their own order, so the id must come last to land on
        // ?11.
        values.push_back(id);
        m_db.execute(QStringLiteral("UPDATE %1 SET LastName = ?1, FirstName = ?2, Company = ?3, Address1 = ?4, "
                                    "Address2 = ?5, City = ?6, State = ?7, Zip = ?8, EMailAddress = ?9, "
                                    "Comment = ?10 WHERE EntryID = ?11")
                         .arg(m_entries),
                     values);
        writeNumbers(id, c);
    }

    // EntryIDs go on after the highest; past the last one the engine refuses, as for every add.
    int insertEntry(const Contact &c)
    {
        // With entries 1, 2 and 41 the next is 42, as gaps are not filled; in an empty book
        // ifnull() turns the missing maximum into 0 and the first is 1.
        const int id = m_db.scalar(QStringLiteral("SELECT ifnull(max(EntryID), 0) + 1 FROM %1").arg(m_entries)).toInt();
        std::vector<QVariant> values{id};
        for (const QString &f : c.fields)
            values.push_back(store::TextToField(f));
        m_db.execute(store::insertStatement(store::entryTable(m_book), store::entryColumns()), values);
        writeNumbers(id, c);
        return id;
    }

    // Replaces the whole row for this address, so a caller must pass on whatever it wants kept
    // from the old one. An unset entry is stored as NULL.
    void saveRow(const QString &href, const std::optional<int> &entryId, const QString &uid, const QByteArray &etag,
                 const QByteArray &card, const QString &mapped, int status)
    {
        m_db.execute(QStringLiteral("DELETE FROM %1 WHERE Href = ?1").arg(m_cards), {href});
        m_db.execute(QStringLiteral("INSERT INTO %1 (Href, EntryID, Uid, ETag, Card, Mapped, Status) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
                         .arg(m_cards),
                     {href, entryId ? QVariant(*entryId) : QVariant(), uid, QString::fromUtf8(etag),
                      QString::fromUtf8(card), mapped, status});
    }

    void dropRow(const QString &href)
    {
        m_db.execute(QStringLiteral("DELETE FROM %1 WHERE Href = ?1").arg(m_cards), {href});
    }

    // The local version kept beside the server's.
    int keepConflictCopy(const Contact &local)
    {
        Contact copy = local;
        QString &comment = copy.fields[Comment];
        // The table's columns begin with EntryID, so a field's column is one further on than the
        // field itself.
        const int room = store::entryColumns().at(size_t(Comment) + 1).size;
        const QString mark = comment.isEmpty() ? kConflictMark : QLatin1Char(' ') + kConflictMark;
        // The comment gives way so that the mark fits whole. Were the column 100 characters wide
        // and the mark with its blank 12, the first 88 characters of the comment would stay.
        comment = store::firstCharacters(comment, room - mark.size()) + mark;
        m_summary.conflicts << local.label;
        // The copy gets no row in the card table, so up() takes it for a new entry and sends it in
        // the same round.
        return insertEntry(copy);
    }

    // One card from the server into the phone book (inside the caller's transaction).
    void receive(const Card &card, const Row *row, const std::map<int, Contact> &local, const QSet<int> &changedHere)
    {
        if (card.tooLarge) {
            m_summary.skipped << QCoreApplication::translate("Sync", "%1: larger than %2 KB")
                                     .arg(card.href)
                                     .arg(m_limits.cardBytes >> 10);
            m_wrote = true;
            // A card without a row gets one with the listed tag, so it is not fetched again until
            // that tag changes. A card that has a row keeps its old tag and entry, and is asked
            // for again when a listing names it.
            if (!row)
                saveRow(card.href, std::nullopt, QString(), m_listedTags.value(card.href), QByteArray(), QString(),
                        store::kSyncUnreadable);
            return;
        }
        ReadProblems problems;
        std::vector<Contact> contacts;
        QString why;
        QString uid;
        try {
            const std::vector<VCard> cards = readVCards(card.text);
            if (const VProperty *u = cards.front().first(QStringLiteral("UID")))
                uid = u->text();
            if (isGroupCard(cards.front())) {
                // A contact group is no person: it stays on the server as it is. One that an
                // older version took for an entry keeps that entry and row, and is never sent.
                m_wrote = true;
                m_summary.groups << card.href;
                // The new tag and text are stored, so an unchanged group is not fetched each time.
                // An entry already tied to it keeps its fingerprint and status.
                saveRow(card.href, row ? row->entryId : std::nullopt, uid, card.etag, card.text,
                        row ? row->mapped : QString(), row && row->entryId ? row->status : store::kSyncUnreadable);
                return;
            }
            contacts = contactsFromCards({cards.front()}, problems, false);
            if (contacts.empty())
                why = QCoreApplication::translate("Sync", "it holds no name, company, address or number");
        } catch (const FormatError &e) {
            why = e.message();
        }
        if (contacts.empty()) {
            m_summary.skipped << QStringLiteral("%1: %2").arg(card.href, why);
            // A card once read stays as the phone book has it until it can be read again.
            m_wrote = true;
            if (!row)
                saveRow(card.href, std::nullopt, uid, card.etag, card.text, QString(), store::kSyncUnreadable);
            return;
        }
        m_wrote = true;
        Contact c = std::move(contacts.front());
        // The contact is cut to the columns and its types are settled before the fingerprint is
        // taken, because the fingerprint must describe what the phone book will hold. Taken
        // earlier, it would differ from the stored entry, and the next up() would send the
        // shortened text over the server's full one.
        fitToColumns(c, m_summary.shortened);
        normaliseTypes(c);
        for (const QString &n : problems.numbersNotImported)
            m_summary.numbersNotImported << n;
        const QString mapped = fingerprint(c);

        const auto localEntry = row && row->entryId ? local.find(*row->entryId) : local.end();
        int id = 0;
        if (row && localEntry != local.end()) {
            id = localEntry->first;
            const QString &now = m_prints.at(id);
            // A row still marked as sending has no version both sides agreed on, so the entry is
            // compared with the server's card itself. Otherwise the entry must have changed since
            // the last sync. Last agreed on A, now B here and C there, a copy is kept; B on both
            // sides is the same change made twice and needs none.
            const bool changed = row->status == store::kSyncSending ? now != mapped : changedHere.contains(id);
            if (changed && now != mapped)
                keepConflictCopy(localEntry->second);
            // The server's version goes into the linked entry, whether or not a copy of the local
            // one was kept.
            updateEntry(id, c);
            ++m_summary.receivedChanged;
        } else if (const auto same = m_unlinked.find(mapped); same != m_unlinked.end()) {
            // The same entry on both sides before they were linked (a book exported to the
            // server earlier): one entry, not two.
            id = same.value();
            // Taken out, so one entry stands for one card. With two equal entries, a second equal
            // card finds the other one, and a third is inserted as new.
            m_unlinked.erase(same);
        } else {
            // Also reached when the card has a row but no entry here: one that could not be read
            // before, or one whose entry was deleted here while the card changed on the server.
            id = insertEntry(c);
            ++m_summary.receivedNew;
        }
        saveRow(card.href, id, uid, card.etag, card.text, mapped, store::kSyncInStep);
    }

    // Plans the whole round before it writes: which cards to fetch and which rows to remove. Cards
    // are then written batch by batch, and the removals together with the new token come last.
    // Broken off between batches, the next sync asks from the old token again and skips the cards
    // whose tags already match.
    Task<void> down()
    {
        m_local = readEntries();
        m_rows = readRows();
        m_wrote = false;
        const std::map<int, Contact> &local = m_local;
        const std::map<QString, Row> &rows = m_rows;
        QSet<int> changedHere;
        QSet<int> held;
        for (const auto &[href, r] : rows) {
            if (!r.entryId)
                continue;
            held.insert(*r.entryId);
            const auto it = local.find(*r.entryId);
            // Only rows in step are compared; for a row still being sent, the stored fingerprint
            // was not yet agreed with the server.
            if (it != local.end() && r.status == store::kSyncInStep && m_prints.at(it->first) != r.mapped)
                changedHere.insert(*r.entryId);
        }

        m_unlinked.clear();
        for (const auto &[id, c] : local)
            if (!held.contains(id))
                m_unlinked.insert(m_prints.at(id), id);

        step(QCoreApplication::translate("Sync", "Asking for changes"), 0, 0);
        const Changes changes = co_await m_dav.changesSince(m_link.collection, m_link.token);
        QStringList wanted;
        QSet<QString> listed;
        m_listedTags.clear();
        for (const auto &[href, etag] : changes.changed) {
            listed.insert(href);
            m_listedTags.insert(href, etag);
            const auto it = rows.find(href);
            // Fetched when the address is new, the tag differs from the stored one, or the server
            // gave no tag to compare.
            if (it == rows.end() || it->second.etag != etag || etag.isEmpty())
                wanted << href;
        }
        // An entry lost here without a delete (a repaired file) comes back from the server.
        for (const auto &[href, r] : rows)
            if (r.entryId && r.status == store::kSyncInStep && !local.count(*r.entryId) && !listed.contains(href))
                wanted << href;
        QStringList removed = changes.removed;
        // Only a complete listing proves a card gone by leaving it out; otherwise only the
        // addresses named as removed count. Rows still being sent are spared, as their card may
        // not have reached the server yet.
        if (changes.complete)
            for (const auto &[href, r] : rows)
                if (r.status != store::kSyncSending && !listed.contains(href))
                    removed << href;
        // Deletes need evidence: an entry changed here since the last sync stays (and goes up
        // again), and a listing that would take more than a share of the book stops the sync
        // until the user says so.
        int doomed = 0;
        for (const QString &href : removed)
            if (const auto it = rows.find(href); it != rows.end() && it->second.entryId
                && local.count(*it->second.entryId) && !changedHere.contains(*it->second.entryId))
                ++doomed;
        // A single delete passes in a book of any size. Were the share 4, a book of 20 entries
        // would allow 5 deletes, as 5 times 4 is not more than 20, and stop at 6. This comes
        // before the round's first write, so the token stays and the next sync meets the same
        // deletes.
        if (doomed > 1 && qsizetype(doomed) * kMassDeleteShare > qsizetype(local.size()) && !m_options.allowMassDelete)
            throw SyncError(
                SyncError::MassDelete,
                QCoreApplication::translate("Sync",
                                            "The server's address book no longer holds %1 of the %2 entries of the %3 "
                                            "Phone Book. Nothing was deleted and nothing else synced; the deletes are "
                                            "made only once you confirm them.")
                    .arg(doomed)
                    .arg(local.size())
                    .arg(m_book));

        const int batch = 250;
        // With 600 cards wanted, this asks for 250, 250 and 100, and progress starts at 0, 250 and
        // 500.
        for (qsizetype start = 0; start < wanted.size(); start += batch) {
            step(QCoreApplication::translate("Sync", "Receiving cards"), int(start), int(wanted.size()));
            // Awaited before the transaction is opened, so none is held while the server answers,
            // and a batch is stored whole or not at all.
            const std::vector<Card> cards = co_await m_dav.fetch(m_link.collection, wanted.mid(start, batch));
            // Each card comes once in a round: the rows and entries read at its start still hold for it.
            store::Transaction transaction(m_db);
            for (const Card &card : cards) {
                const auto it = rows.find(card.href);
                receive(card, it == rows.end() ? nullptr : &it->second, local, changedHere);
            }
            transaction.commit();
        }

        store::Transaction transaction(m_db);
        for (const QString &href : removed) {
            const auto it = rows.find(href);
            if (it == rows.end())
                continue;
            m_wrote = true;
            const Row &r = it->second;
            // A card deleted there but changed here stays, and goes up again as a new card.
            if (r.entryId && local.count(*r.entryId) && !changedHere.contains(*r.entryId)) {
                store::deleteEntry(m_db, m_book, *r.entryId);
                ++m_summary.receivedDeleted;
            } else if (r.entryId && local.count(*r.entryId)) {
                m_summary.keptDeleted << local.at(*r.entryId).label;
            }
            // The row goes even where the entry stays. Without a row the entry counts as new, and
            // up() sends it to a fresh address.
            dropRow(href);
        }
        // An empty token after a complete listing is stored too, so the next sync asks without
        // one. After a partial listing it is ignored, and the old token stays in use.
        if (!changes.token.isEmpty() || changes.complete) {
            m_link.token = changes.token;
            m_db.execute(QStringLiteral("UPDATE %1 SET SyncToken = ?1").arg(quoteIdentifier(store::syncLinkTable(m_book))),
                         {m_link.token});
        }
        transaction.commit();
    }

    // What the server took is written down as it goes, in transactions of a hundred requests.
    void record(const std::function<void()> &write)
    {
        if (!m_open)
            m_open = std::make_unique<store::Transaction>(m_db);
        write();
        // The same count feeds the progress display, so sendNew() and sendChanged() raise it
        // themselves when a 412 leaves them nothing to record.
        if (++m_done % 100 == 0)
            commitRecords();
    }
    void commitRecords()
    {
        // Does nothing when no transaction is open, so up() and the destructor may both call it.
        if (m_open) {
            m_open->commit();
            m_open.reset();
        }
    }

    // Sends the card text stored in the row, so a repeated try after a broken sync sends the same
    // card to the same address.
    Task<void> sendNew(QString href)
    {
        step(QCoreApplication::translate("Sync", "Sending changes"), m_done, m_total);
        const QByteArray card = storedCard(href);
        try {
            const QByteArray etag = co_await m_dav.put(href, card, QByteArray());
            // The lambda may capture by reference, because record() runs it before it returns.
            record([&] {
                m_db.execute(QStringLiteral("UPDATE %1 SET ETag = ?1, Status = ?2 WHERE Href = ?3").arg(m_cards),
                             {QString::fromUtf8(etag), store::kSyncInStep, href});
            });
            ++m_summary.sentNew;
        } catch (const SyncError &e) {
            // Already there: an earlier sync sent it and broke off; the next round reads it back.
            if (e.kind() != SyncError::Precondition)
                throw;
            // The row stays marked as sending and without a tag, so down() fetches the card once
            // it is listed, and receive() compares it with the entry itself.
            ++m_done;
        }
    }

    Task<void> sendChanged(const Row *r)
    {
        step(QCoreApplication::translate("Sync", "Sending changes"), m_done, m_total);
        const Contact &now = m_local.at(*r->entryId);
        const QByteArray stored = storedCard(r->href);
        if (holdsGroup(stored)) {
            // An entry an older version made of a contact group: the group is never rewritten.
            record([&] {
                // The entry's present state becomes the agreed one; otherwise every round would
                // find it changed again and never come to rest.
                m_db.execute(QStringLiteral("UPDATE %1 SET Mapped = ?1 WHERE Href = ?2").arg(m_cards),
                             {m_prints.at(*r->entryId), r->href});
            });
            co_return;
        }
        // The fingerprint is turned back into a contact, so the merge gets the card as last known
        // on the server, the entry as it was then and the entry now. Fingerprints must therefore
        // stay readable, not just comparable.
        const QByteArray card = mergeIntoCard(stored, fromFingerprint(r->mapped), now);
        try {
            const QByteArray etag = co_await m_dav.put(r->href, card, r->etag);
            // Tag, card and fingerprint are stored in one statement, as the next merge starts from
            // all three and they must describe the same version.
            record([&] {
                m_db.execute(QStringLiteral("UPDATE %1 SET ETag = ?1, Card = ?2, Mapped = ?3 WHERE Href = ?4")
                                 .arg(m_cards),
                             {QString::fromUtf8(etag), QString::fromUtf8(card), m_prints.at(*r->entryId), r->href});
            });
            ++m_summary.sentChanged;
        } catch (const SyncError &e) {
            // Changed there meanwhile: the next round brings it down as a conflict.
            if (e.kind() != SyncError::Precondition)
                throw;
            ++m_done;
        }
    }

    Task<void> sendDeleted(const Row *r)
    {
        // Without an ETag the server's card is not known to be the one deleted here.
        if (r->etag.isEmpty())
            co_return;
        step(QCoreApplication::translate("Sync", "Sending changes"), m_done, m_total);
        if (holdsGroup(storedCard(r->href))) {
            record([&] { dropRow(r->href); }); // the group stays on every device
            co_return;
        }
        try {
            co_await m_dav.remove(r->href, r->etag);
            record([&] { dropRow(r->href); });
            ++m_summary.sentDeleted;
        } catch (const SyncError &e) {
            // Changed there after the delete here: the next round brings it back.
            if (e.kind() != SyncError::Precondition)
                throw;
            // The row keeps its deleted status but loses its tag. The listed tag then differs, so
            // down() fetches the card, and receive() finds no entry for it and inserts it again.
            record([&] {
                m_db.execute(QStringLiteral("UPDATE %1 SET ETag = '' WHERE Href = ?1").arg(m_cards), {r->href});
            });
        }
    }

    // Sends what changed here; true when anything went up.
    Task<bool> up()
    {
        // What down() read still holds when it wrote nothing.
        if (m_wrote) {
            m_local = readEntries();
            m_rows = readRows();
        }
        const std::map<int, Contact> &local = m_local;
        const std::map<QString, Row> &rows = m_rows;
        QSet<int> held;
        // The pointers lead into m_rows, which is not read again until the next round, so they
        // hold through all the waits below.
        std::vector<const Row *> changed, deleted, sending;
        for (const auto &[href, r] : rows) {
            // Held whatever the row's status, so an entry still being sent from an earlier sync is
            // not taken for a new one.
            if (r.entryId)
                held.insert(*r.entryId);
            if (r.status == store::kSyncDeletedHere) {
                deleted.push_back(&r);
            } else if (r.status == store::kSyncSending) {
                sending.push_back(&r);
            } else if (r.status == store::kSyncInStep && r.entryId) {
                const auto it = local.find(*r.entryId);
                if (it != local.end() && m_prints.at(it->first) != r.mapped)
                    changed.push_back(&r);
            }
        }
        // New entries are written down before they are sent, so that a sync broken off halfway
        // sends each again to the same address, never twice.
        std::vector<QString> fresh;
        {
            store::Transaction transaction(m_db);
            const QString base = m_link.collection.path(QUrl::FullyEncoded);
            for (const auto &[id, c] : local) {
                if (held.contains(id))
                    continue;
                const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
                // Built with exactly one slash: both "/dav/book" and "/dav/book/" give
                // "/dav/book/", then the name and ".vcf". The same UUID also makes the card's UID.
                const QString href = (base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/')) + name
                    + QStringLiteral(".vcf");
                const QString uid = QStringLiteral("urn:uuid:") + name;
                saveRow(href, id, uid, QByteArray(), newCard(c, uid), m_prints.at(id), store::kSyncSending);
                fresh.push_back(href);
            }
            transaction.commit();
        }
        m_total = int(fresh.size() + sending.size() + changed.size() + deleted.size());
        // False here is what ends the loop in run().
        if (m_total == 0)
            co_return false;
        m_done = 0;
        try {
            for (const QString &href : fresh)
                co_await sendNew(href);
            for (const Row *r : sending)
                co_await sendNew(r->href);
            for (const Row *r : changed)
                co_await sendChanged(r);
            for (const Row *r : deleted)
                co_await sendDeleted(r);
        } catch (...) {
            commitRecords(); // what the server took is written down
            throw;
        }
        commitRecords();
        co_return true;
    }

    store::Database &m_db;
    QString m_book;
    CardDavClient &m_dav;
    SyncJob &m_job;
    SyncOptions m_options;
    Limits m_limits;
    QHash<QString, QByteArray> m_listedTags; // the ETag of each card of the last listing
    // These table names are already quoted and go straight into SQL text. The store's own helpers
    // take the table itself, so they are called with the book's name instead.
    QString m_entries, m_numbers, m_cards;
    store::PhoneTypeList m_types;
    // down() puts the new token in here as well as in the database, so the next round asks from
    // where this one ended.
    Link m_link;
    SyncSummary m_summary;
    QMultiHash<QString, int> m_unlinked; // entries no card stands for yet, by their fingerprint
    // The entries and rows as last read, with each entry's fingerprint; m_wrote once down()
    // changed either since.
    std::map<int, Contact> m_local;
    std::map<int, QString> m_prints;
    std::map<QString, Row> m_rows;
    bool m_wrote = false;
    // Sending: how many requests of how many, and the transaction recording what the server took.
    int m_done = 0, m_total = 0;
    std::unique_ptr<store::Transaction> m_open;
};

} // namespace

QString SyncSummary::text(const QString &book) const
{
    QString t =
        QCoreApplication::translate("Sync",
                                    "%1 synced: %2 new, %3 changed and %4 deleted entries sent; %5 new, %6 changed and "
                                    "%7 deleted entries received.")
            .arg(book)
            .arg(sentNew)
            .arg(sentChanged)
            .arg(sentDeleted)
            .arg(receivedNew)
            .arg(receivedChanged)
            .arg(receivedDeleted);
    if (!conflicts.isEmpty())
        t += QCoreApplication::translate(
                 "Sync",
                 "\nChanged on both sides: the server's version was taken and yours kept as a new entry "
                 "marked \"%1\".")
                 .arg(kConflictMark);
    t += store::listed(QCoreApplication::translate("Sync", "Changed on both sides"), conflicts);
    t += store::listed(QCoreApplication::translate("Sync", "Phone numbers not taken (they stay on the server)"),
                       numbersNotImported);
    t += store::listed(QCoreApplication::translate("Sync", "Fields shortened to fit (the server keeps them whole)"),
                       shortened);
    t += store::listed(
        QCoreApplication::translate("Sync", "Cards that could not be read (left on the server as they are)"), skipped);
    t += store::listed(QCoreApplication::translate("Sync", "Contact groups (left on the server as they are)"), groups);
    t += store::listed(
        QCoreApplication::translate("Sync", "Deleted on the server but changed here (kept, and sent again)"),
        keptDeleted);
    // The addresses in these last two lists come from the server, so each passes through
    // shownValue() before it is put into the message.
    QStringList shown;
    for (const QString &href : outside)
        shown << store::shownValue(href);
    t += store::listed(QCoreApplication::translate("Sync", "Addresses outside the address book (passed over)"), shown);
    shown.clear();
    for (const QString &href : notAsked)
        shown << store::shownValue(href);
    t += store::listed(QCoreApplication::translate("Sync", "Cards the server sent unasked or twice (passed over)"),
                       shown);
    return t;
}

// The job owns the client but only refers to the database, which must outlive it.
SyncJob::SyncJob(store::Database &db, QString book, std::unique_ptr<CardDavClient> client, SyncOptions options,
                 QObject *parent)
    : QObject(parent), m_db(db), m_book(std::move(book)), m_client(std::move(client)), m_options(options)
{
}

SyncJob::~SyncJob() = default;

void SyncJob::start()
{
    if (m_started)
        return;
    // Set before the work begins and not reset, so a job runs once. The work may signal progress
    // before start() returns, and a handler that calls start() again then finds the flag set.
    m_started = true;
    m_work = work();
    m_work.start();
}

void SyncJob::cancel()
{
    if (m_cancelled || m_ended)
        return;
    // Set before the client is told, so that anything the client's cancel wakes already sees it.
    // The client ends a request under way; step() stops the work before the next one.
    m_cancelled = true;
    m_client->cancel();
}

Task<void> SyncJob::work()
{
    try {
        // The engine lives inside the try block, so its destructor has committed its records
        // before the end of the sync is announced.
        Engine engine(m_db, m_book, *m_client, *this, m_options);
        m_summary = co_await engine.run();
    } catch (...) {
        // Kept as it was thrown, so that announce() can find its message and result() can throw it
        // on with its type.
        m_error = std::current_exception();
    }
    // Said from the event loop, once this coroutine has ended: a handler may delete the job.
    QMetaObject::invokeMethod(this, &SyncJob::announce, Qt::QueuedConnection);
}

void SyncJob::announce()
{
    // Set before the signals, so a handler that calls cancel() no longer has any effect.
    m_ended = true;
    if (!m_error) {
        emit completed(m_summary);
    } else {
        QString message;
        // Thrown again only to sort it by type. A cancelled sync comes this way too and is
        // reported through failed() with its own message.
        try {
            std::rethrow_exception(m_error);
        } catch (const SyncError &e) {
            message = e.message();
        } catch (const store::DbError &e) {
            message = e.message();
        } catch (const std::exception &e) {
            message = QString::fromUtf8(e.what());
        } catch (...) {
            message = QCoreApplication::translate("Sync", "The sync failed.");
        }
        emit failed(message);
    }
    emit finished();
}

// Throws the sync's own error, so a caller can tell a MassDelete from other failures and ask the
// user before syncing again with the deletes allowed.
SyncSummary SyncJob::result() const
{
    if (m_error)
        std::rethrow_exception(m_error);
    return m_summary;
}

} // namespace carddav
