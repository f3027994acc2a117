// The commands of the main window on the phone books as a whole: open, close, new, delete and
// rename a book, and pack or repair the database file that holds them.
#include "Main.h"

#include "phonebook/PhoneBook.h"
#include "phones/BusyCursor.h"
#include "phones/Log.h"
#include "store/Maintenance.h"

#include <QCoreApplication>
#include <QFile>

using store::DbError;

void TMain::btnOpenBookClick() { OpenTable->exec(); }

void TMain::Close1Click()
{
    TPhoneBook *book = ActivePhoneBook();
    if (!book)
        return;
    if (QWidget *frame = book->parentWidget())
        frame->close();
    else
        book->close();
}

void TMain::New1Click()
{
    NewPhoneBookDlg->exec();
    if (!NewPhoneBookDlg->created()) {
        activateFrame();
        return;
    }
    btnOpenBook->setEnabled(true);
    // A book is made to be filled: it opens at once.
    reportErrors(*m_messages, [&] { TPhoneBook::Open(*this, NewPhoneBookDlg->createdName()); });
    activateFrame();
}

void TMain::DeletePBTableClick()
{
    DeleteTable->exec();
    activateFrame();
}

void TMain::Rename1Click()
{
    RenameTableChoices->exec();
    activateFrame();
}

void TMain::maintain(bool repair)
{
    if (!Catalogue.OpenBookNames.isEmpty())
        return; // the record sets of an open window must not see the file change
    const QString word =
        repair ? QCoreApplication::translate("TMain", "REPAIR") : QCoreApplication::translate("TMain", "PACK");
    if (!m_messages->yesNo(
            QCoreApplication::translate("TMain", "Are you sure you wish to %1 the database now?").arg(word)))
        return;
    if (!QFile::exists(databasePath())) {
        m_messages->information(QCoreApplication::translate("TMain", "ERROR - Phone Book database cannot be found."));
        return;
    }
    // What Repair could not recover may still be read from the damaged file it kept.
    if (store::keptFileIsDamaged(AppDir)
        && !m_messages->yesNo(
            QCoreApplication::translate("TMain",
                                        "%1 holds a damaged database file, as it was before a repair: rows that "
                                        "the repair could not recover may still be read from it. If you %2 the "
                                        "database now, %1 is replaced and those rows are gone for good. To keep "
                                        "it, answer No and copy %1 to another folder first.\n\nDo you want to %2 "
                                        "the database anyway?")
                .arg(store::kOldFile, word)))
        return;
    QString cause;
    store::RepairReport report;
    {
        BusyCursor busy;
        try {
            if (repair)
                report = store::RepairDatabase(Db, AppDir, DatabaseName);
            else
                store::PackDatabase(Db, AppDir, DatabaseName);
        } catch (const DbError &e) {
            store::logCause(lcUi(),
                            repair ? QCoreApplication::translate("TMain", "Repairing the database failed")
                                   : QCoreApplication::translate("TMain", "Packing the database failed"),
                            e);
            cause = e.message().isEmpty() ? QStringLiteral("unknown") : e.message();
        }
    }
    // The failure names its cause (a full disk, a folder that cannot be written).
    if (!cause.isEmpty()) {
        m_messages->information(
            (repair ? QCoreApplication::translate("TMain", "Error while trying to repair Phone Book database.")
                    : QCoreApplication::translate("TMain", "Error while trying to pack Phone Book database."))
            + QCoreApplication::translate("TMain", "\nThe cause: ") + cause);
        return;
    }
    if (!repair) {
        m_messages->information(QCoreApplication::translate("TMain", "The Phone Book database has been PACKED."));
        return;
    }
    const QString text = QCoreApplication::translate("TMain", "The Phone Book database has been REPAIRED.");
    if (report.wasDamaged)
        m_messages->summary(text + store::repairSummary(report));
    else
        m_messages->information(text);
}

void TMain::PackDatabase1Click() { maintain(false); }
void TMain::RepairDatabase1Click() { maintain(true); }
