// File > Import and File > Export: the commands of the main window that bring contacts in from
// a vCard or CSV file and write a phone book out to one.
#include "Main.h"

#include "phones/BusyCursor.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <optional>

// The import and export commands get their paths through these two callables. An empty path means
// that the user cancelled.
void TMain::useFileDialogsForInterchange()
{
    askImportFile = [this] {
        return QFileDialog::getOpenFileName(
            this, QCoreApplication::translate("TMain", "Import Contacts"), QString(),
            QCoreApplication::translate("TMain", "vCard (*.vcf *.vcard);;CSV (*.csv);;All files (*)"));
    };
    askExportFile = [this](const QString &book, interchange::FileFormat &format) {
        const QString v4 = QStringLiteral("vCard 4.0 (*.vcf)"), v3 = QStringLiteral("vCard 3.0 (*.vcf)"),
                      csv = QStringLiteral("CSV (*.csv)");
        // Goes in as the preselected filter and comes back as the one the user chose.
        QString filter = v4;
        QString path = QFileDialog::getSaveFileName(this, QCoreApplication::translate("TMain", "Export Contacts"),
                                                    book + QStringLiteral(".vcf"),
                                                    QStringList{v4, v3, csv}.join(QStringLiteral(";;")), &filter);
        if (path.isEmpty())
            return path;
        // A name typed without a suffix gets that of the chosen filter: "friends" under CSV
        // becomes "friends.csv".
        if (QFileInfo(path).suffix().isEmpty())
            path += filter == csv ? QStringLiteral(".csv") : QStringLiteral(".vcf");
        // Either sign of CSV is enough: "friends.CSV" is written as CSV even under a vCard filter,
        // and "friends.vcf" under the CSV filter is CSV as well. The filter alone tells the two
        // vCard versions apart, as they share a suffix.
        format = filter == csv || QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0
            ? interchange::FileFormat::Csv
            : filter == v3 ? interchange::FileFormat::VCard3
                           : interchange::FileFormat::VCard4;
        return path;
    };
}

void TMain::Import1Click()
{
    if (!Db.isOpen() || m_readOnly)
        return;
    const QString path = askImportFile();
    if (path.isEmpty())
        return;
    importFile(path);
}

// Repeats the checks of Import1Click, so it holds to them when called with a path directly.
void TMain::importFile(const QString &path)
{
    if (!Db.isOpen() || m_readOnly)
        return;
    TPhoneBook *active = ActivePhoneBook();
    // Only the last suffix is dropped: "family.old.vcf" suggests a book named "family.old".
    const QString fileBook = QFileInfo(path).completeBaseName();
    QString book = fileBook;
    bool create = true;
    if (active
        && m_messages->yesNo(QCoreApplication::translate("TMain",
                                                         "Import the contacts of %1 into the %2 Phone Book?\n\n"
                                                         "No puts them into a new Phone Book named %3.")
                                 .arg(QFileInfo(path).fileName(), active->bookName(), fileBook))) {
        // Text still being edited in the active book is written first; if that fails, the import
        // does not start.
        if (!reportErrors(*m_messages, [&] { active->WritePendingBox(); }))
            return;
        book = active->bookName();
        create = false;
    }
    // A file named just ".vcf" has an empty base name and cannot name a new book.
    if (create && book.trimmed().isEmpty()) {
        m_messages->information(QCoreApplication::translate("TMain", "You did not enter a name for the Phone Book."));
        return;
    }
    // The progress stands from before the file's first byte is read until the commit; Cancel
    // ends the one transaction, so nothing is kept. The file's name is shown as it is written.
    QProgressDialog progress(this);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    auto *label = new QLabel(&progress);
    label->setObjectName(QStringLiteral("lblImportProgress"));
    label->setTextFormat(Qt::PlainText);
    label->setText(QCoreApplication::translate("TMain", "Importing %1...").arg(QFileInfo(path).fileName()));
    progress.setLabel(label);
    progress.setCancelButtonText(QCoreApplication::translate("TMain", "Cancel"));
    progress.setWindowModality(Qt::WindowModal);
    // Without these two the dialog would reset and hide itself as soon as the value reached the
    // maximum, while the import may still be at work.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setMinimumDuration(0);
    // A range of 0 to 1 shows an empty bar until the first step brings the real total; 0 to 0
    // would show a busy indicator.
    progress.setRange(0, 1);
    progress.setValue(0);
    auto step = [&](int done, int total) {
        // The maximum goes first: with it still at 1, a value of 50 out of 200 would be out of
        // range and ignored.
        if (progress.maximum() != total)
            progress.setMaximum(total);
        progress.setValue(done);
        // The import runs on this thread, so a click on Cancel is noticed only when events are
        // processed here. The false returned below tells importContacts of it.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    interchange::ImportSummary summary;
    bool cancelled = false;
    const bool ok = reportErrors(*m_messages, [&] {
        BusyCursor busy;
        try {
            summary = interchange::importContacts(Db, path, book, create, step);
        } catch (const interchange::Cancelled &) {
            // Caught inside the lambda, so that reportErrors does not meet the user's own choice
            // as an error. It then sees a normal return, which is why cancelled is tested before
            // ok.
            cancelled = true;
        }
    });
    progress.hide();
    if (cancelled) {
        m_messages->information(
            QCoreApplication::translate("TMain", "The import was cancelled: nothing of it was kept."));
        return;
    }
    if (!ok)
        return;
    // A new book enters the catalogue only after the import has succeeded, so a cancelled or
    // failed one leaves no name behind in the lists.
    if (create) {
        Catalogue.created(book);
        btnOpenBook->setEnabled(true);
    }
    m_messages->summary(summary.text(book));
    // The book made for the file is what the user wants to see next.
    if (create)
        reportErrors(*m_messages, [&] { TPhoneBook::Open(*this, book); });
}

void TMain::Export1Click()
{
    // The export reads from the database, so text still being edited has to be written there
    // first; if that fails, no file is asked for.
    TPhoneBook *active = ActivePhoneBook();
    if (!active || !reportErrors(*m_messages, [&] { active->WritePendingBox(); }))
        return;
    // Stands unless askExportFile sets another format.
    interchange::FileFormat format = interchange::FileFormat::VCard4;
    const QString path = askExportFile(active->bookName(), format);
    if (path.isEmpty())
        return;
    // Only the tagged entries when some are tagged.
    std::optional<std::set<int>> only;
    // With no tags the optional stays unset, which exportContacts can tell apart from a set of
    // ids.
    if (!active->tags().isEmpty()) {
        only.emplace();
        for (const QString &id : active->tags())
            only->insert(id.toInt());
    }
    interchange::ExportSummary summary;
    if (reportErrors(*m_messages, [&] {
            BusyCursor busy;
            summary = interchange::exportContacts(Db, active->bookName(), path, format, only);
        }))
        m_messages->information(summary.text(active->bookName(), path));
}
