#pragma once
// The main window: toolbar, menus, the phone book windows, and every command's entry point.
#include "AboutPB.h"
#include "CatalogueDialogs.h"
#include "TypeAhead.h"
#include "phonebook/BookHost.h"
#include "phonebook/OpenTable.h"
#include "phonebook/PhoneBook.h"
#include "phonebook/PhoneSearch.h"
#include "phones/AddPhoneDlg.h"
#include "report/ReportLayout.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/Maintenance.h"
#include "store/OwnerLock.h"
#include "store/Schema.h"
#include "transfer/DestTable.h"
#include "transfer/TaggedRecChanges.h"
#include "interchange/Interchange.h"
#include "sync/Task.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QPrinter>
#include <QSettings>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>

class TMain final : public QMainWindow, public BookHost {
    Q_OBJECT
public:
    // appDir: the directory that holds the database, with its trailing separator; databaseName:
    // the database's file name there. messages: where the program's messages go (message boxes
    // when none is given).
    explicit TMain(const QString &appDir, store::Messages *messages = nullptr, QWidget *parent = nullptr,
                   const QString &databaseName = store::kDatabaseFile);
    ~TMain() override;

    // False when start-up could not open or create the database; the program then ends.
    bool started() const { return m_started; }
    // A sync command (linking, the link settings, a sync) has not ended yet.
    bool syncRunning() const { return !m_syncCommand.done(); }

    QString databasePath() const { return AppDir + DatabaseName; }
    const QString &appDir() const { return AppDir; }
    QPrinter &printer() { return Printer; } // the printer and paper the next Print uses

    // Shows the report's pages; a preview dialog unless replaced (tests read the layout).
    using ReportViewer = std::function<void(report::ReportLayout &, QPrinter &)>;
    void setReportViewer(ReportViewer viewer) { showReport = std::move(viewer); }
    // The file to import ("" when cancelled), and the file and format to export the book to; file
    // dialogs unless replaced (tests answer them).
    using ImportFileAsker = std::function<QString()>;
    using ExportFileAsker = std::function<QString(const QString &book, interchange::FileFormat &format)>;
    void setImportFileAsker(ImportFileAsker ask) { askImportFile = std::move(ask); }
    void setExportFileAsker(ExportFileAsker ask) { askExportFile = std::move(ask); }

    // BookHost
    store::Database &PhoneDb() override { return Db; }
    store::Catalogue &catalogue() override { return Catalogue; }
    const store::PhoneTypeList &phoneTypes() const override { return PhoneTypes; }
    store::Messages &messages() override { return *m_messages; }
    TAddPhoneDlg *addPhoneDlg() override { return AddPhoneDlg; }
    bool readOnly() const override { return m_readOnly; }
    void ShowBookButtons(bool show) override;
    void ShowTagState(TPhoneBook *window) override;
    TPhoneBook *ActivePhoneBook() const override { return m_active.data(); }
    void setActivePhoneBook(TPhoneBook *window) override;
    void addBookWindow(TPhoneBook *window) override;
    bool isCommandKey(const QKeySequence &key) const override;
    void showStatus(const QString &text) override;

    // Command handlers
    void btnOpenBookClick();
    void Close1Click();
    void New1Click();
    void DeletePBTableClick();
    void Rename1Click();
    void Import1Click();
    // Imports the file as Import does once its file is chosen (a file handed over at a start too).
    void importFile(const QString &path);
    void Export1Click();
    void Sync1Click();
    void SyncLink1Click(); // the link settings: another address book, the password, unlink
    // Import needs a database that can be written, Export an active phone book window.
    void ShowInterchangeState();
    void PackDatabase1Click();
    void RepairDatabase1Click();
    void Print1Click();
    void PrintSetup1Click();
    void Exit1Click();
    void btnFirstClick();
    void btnPreviousClick();
    void btnNextClick();
    void btnLastClick();
    void btnAddClick();
    void btnDeleteClick();
    void Undo1Click();
    void Redo1Click();
    void btnSearchClick();
    void btnCheckedClick();
    void UntagAll1Click();
    void btnCopyClick();
    void btnMoveClick();
    void Tile1Click();
    void Cascade1Click();
    void ArrangeIcons1Click();
    void CloseAll1Click();
    void About1Click();
    void Contents1Click(); // the short user guide shipped inside the program
    void HowtoUseHelp1Click() {}

    QList<TPhoneBook *> bookWindows() const;

    // Window places, sort orders and the printer's paper are kept between runs once this was
    // called (the program does; tests choose). Restores the frame's place and the paper.
    void restoreSettings();
    QSettings *settings() const override { return m_settings.get(); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Globals of the frame
    QString AppDir;
    QString DatabaseName;
    store::Database Db;
    store::Catalogue Catalogue;
    store::PhoneTypeList PhoneTypes;
    QPointer<TPhoneBook> m_active;
    int MinTrackWidth = 0, MinTrackHeight = 0;
    QPrinter Printer;

    // Toolbar
    QWidget *Panel1, *Panel2;
    QToolButton *btnOpenBook, *btnCloseBook, *btnPrint, *btnCopy, *btnMove, *btnAdd, *btnDelete, *btnSearch, *btnFirst,
        *btnPrevious, *btnNext, *btnLast, *btnChecked, *btnHelp;
    QMdiArea *mdiArea;
    QLabel *m_emptyHint = nullptr; // what to do, while no book is open

    // Menus
    QMenu *File2, *Edit1, *Window1, *Help1, *Utilities1;
    QAction *Import1, *Export1, *Sync1, *SyncLink1;
    QAction *New1, *Open1, *Close1, *DeletePBTable, *Rename1, *PackDatabase1, *RepairDatabase1, *Print1, *PrintSetup1,
        *Exit1, *Undo1, *Redo1, *Add1, *Delete1, *First1, *Next1, *Previous1, *Last1, *Tag1, *UntagAll1, *Copy2, *Move1,
        *Search1, *Cut1, *Copy1, *Paste1, *Tile1, *Cascade1, *ArrangeIcons1, *CloseAll1, *Contents1, *HowtoUseHelp1,
        *About1;

    // Dialogs, one each for the whole run
    TAboutPB *AboutPB;
    TOpenTable *OpenTable;
    TAddPhoneDlg *AddPhoneDlg;
    TPhoneSearch *PhoneSearch;
    TypeAhead *SearchTypeAhead; // opens PhoneSearch with the keys typed ahead of it
    TNewPhoneBookDlg *NewPhoneBookDlg;
    TDeleteTable *DeleteTable;
    TTaggedRecChanges *TaggedRecChanges;
    TDestTable *DestTable;
    TRenameTable *RenameTable;
    TRenameTableChoices *RenameTableChoices;

    ReportViewer showReport;
    ImportFileAsker askImportFile;
    ExportFileAsker askExportFile;
    void useFileDialogsForInterchange(); // the askers' first form: the file dialogs

    void FormCreate();
    void buildToolbar();
    void buildMenus();
    void mergeViewMenu(TPhoneBook *window);
    void subWindowActivated(QMdiSubWindow *sub);
    void subWindowStateChanged(QMdiSubWindow *sub, Qt::WindowStates before, Qt::WindowStates now);
    void enableBookCommands(bool enable);
    void keepFrameOnScreen();
    void activateFrame();
    // Runs a command on the active phone book through the default error handler.
    void onActive(const std::function<void(TPhoneBook &)> &command);
    void maintain(bool repair);

    void saveSettings();

    // A sync in progress: its progress and Cancel in the status area, the rest of the main window
    // disabled until it ends (the object's life).
    class SyncUnderWay {
    public:
        SyncUnderWay(TMain &main, const QString &text, std::function<void()> stop);
        ~SyncUnderWay();
        SyncUnderWay(const SyncUnderWay &) = delete;
        SyncUnderWay &operator=(const SyncUnderWay &) = delete;
        void show(const QString &text, int done, int total);
        void cancel();
        bool cancelled() const { return m_cancelled; }

    private:
        TMain &m_main;
        std::function<void()> m_cancel;
        QLabel *m_label;
        QProgressBar *m_progress;
        QPushButton *m_button;
        QShortcut *m_escape;
        std::vector<QPointer<QAction>> m_actions; // the actions disabled for the sync's time
        bool m_cancelled = false;
    };
    SyncUnderWay *m_syncUnderWay = nullptr;
    // The sync command (SyncCommand.cpp), one at a time: its steps await a dialog, the keyring or
    // the server while the event loop runs. Linking a book through the link form (anew or to
    // another address book), the link settings (offered too when a sync finds the address book
    // gone or the password refused), and the sync with the password asked for when needed.
    carddav::Task<void> m_syncCommand;
    QPointer<QDialog> m_syncDialog; // the command's own question while it is open
    void runSyncCommand(carddav::Task<void> command);
    carddav::Task<void> syncBook(QString book);
    // The password typed (maybe ""), or nothing when the book was not linked.
    carddav::Task<std::optional<QString>> linkSyncBook(QString book, QString server, QString user);
    carddav::Task<void> syncSettings(QString book, QString problem);
    carddav::Task<QString> syncPassword(QUrl server, QString user, QString typed);
    carddav::Task<std::optional<QString>> askPassword(QString text);
    bool plainHttpAllowed(const QUrl &server);

    std::unique_ptr<QSettings> m_settings;
    store::OwnerLock m_lock; // this program owns the database file while it runs
    std::unique_ptr<store::Messages> m_ownMessages;
    store::Messages *m_messages;
    bool m_started = false;
    bool m_readOnly = false;
    QAction *m_mergedView = nullptr;
};
