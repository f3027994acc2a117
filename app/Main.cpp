#include "Main.h"

#include "BoxMessages.h"
#include "Icons.h"
#include "FirstRun.h"
#include "phonebook/PhoneBook.h"
#include "report/PhoneReport.h"
#include "report/ReportPreview.h"
#include "report/ReportTables.h"
#include "store/Maintenance.h"
#include "transfer/Transfer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QScreen>
#include <QVBoxLayout>
#include <map>
#include <optional>

using store::DbError;

namespace {
// The tag command's captions: the toolbar button and the Edit menu item offer to tag an entry
// that is not tagged and to untag one that is; the button's caption tells which it offers.
const QLatin1String kTagCaption(QT_TRANSLATE_NOOP("TMain", "Tag")), kUnTagCaption(QT_TRANSLATE_NOOP("TMain", "UnTag"));

void showTagCaptions(QToolButton *button, QAction *item, bool tagged)
{
    button->setText(QCoreApplication::translate("TMain", (tagged ? kUnTagCaption : kTagCaption).latin1()));
    item->setText(tagged ? QCoreApplication::translate("TMain", "&UnTag")
                         : QCoreApplication::translate("TMain", "&Tag"));
}
} // namespace

TMain::TMain(const QString &appDir, store::Messages *messages, QWidget *parent, const QString &databaseName)
    : QMainWindow(parent), AppDir(appDir), DatabaseName(databaseName), Printer(QPrinter::HighResolution),
      m_messages(messages)
{
    if (!m_messages) {
        auto boxes = std::make_unique<BoxMessages>(this);
        boxes->setAfterClose([this] { activateFrame(); });
        m_ownMessages = std::move(boxes);
        m_messages = m_ownMessages.get();
    }
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Ondrevo"));
    setWindowIcon(ProgramIcon());
    resize(745, 516);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar();
    layout->addWidget(Panel1);
    mdiArea = new QMdiArea(central);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // Windows that do not fit are reached by scrolling: without scroll bars the area would take
    // the least size of every window and push the frame past the screen.
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(mdiArea, 1);
    m_emptyHint = addEmptyHint(mdiArea);
    setCentralWidget(central);
    buildMenus();
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &TMain::subWindowActivated);

    // Every dialog exists once for the whole run.
    AboutPB = new TAboutPB(this);
    OpenTable = new TOpenTable(*this, this);
    AddPhoneDlg = new TAddPhoneDlg(PhoneTypes, *m_messages, this);
    PhoneSearch = new TPhoneSearch(*this, this);
    SearchTypeAhead = new TypeAhead(PhoneSearch);
    NewPhoneBookDlg = new TNewPhoneBookDlg(*this, this);
    DeleteTable = new TDeleteTable(*this, this);
    TaggedRecChanges = new TTaggedRecChanges(this);
    DestTable = new TDestTable(*this, this);
    RenameTable = new TRenameTable(*this, this);
    RenameTableChoices = new TRenameTableChoices(*this, *RenameTable, this);

    showReport = [this](report::ReportLayout &pages, QPrinter &printer) {
        report::TReportPreview preview(pages, printer, *m_messages, this);
        preview.exec();
    };

    useFileDialogsForInterchange();

    FormCreate();
    ShowInterchangeState();
}

TMain::~TMain()
{
    // A sync command still waiting ends there, while the windows and the file it uses are here.
    m_syncCommand.reset();
    // The MDI area outlives this part of the window (a window destroyed unclosed hides its
    // children afterwards): it no longer calls in here.
    disconnect(mdiArea, nullptr, this, nullptr);
    for (QMdiSubWindow *sub : mdiArea->subWindowList())
        disconnect(sub, nullptr, this, nullptr);
    for (TPhoneBook *book : bookWindows())
        delete book;
    Db.close();
}

void TMain::FormCreate()
{
    const QString path = databasePath();
    if (!m_lock.take(path)) {
        m_messages->error(m_lock.refusal());
        return;
    }
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        // A file that is not our database is reported and left exactly as it is.
        store::JournalGuard guard;
        if (!reportErrors(*m_messages, [&] { guard = store::OpenGuardingJournal(Db, path); }))
            return;
        if (guard.restored) {
            m_messages->error(guard.explanation(path));
            return;
        }
    } else if (!store::CreateDatabase(Db, path)) {
        m_messages->error(QCoreApplication::translate("TMain", "Cannot create the Phonebook database!"));
        return;
    } else if (!m_lock.holdFile()) {
        Db.close();
        m_messages->error(m_lock.refusal());
        return;
    }
    bool ok = reportErrors(*m_messages, [&] {
        if (!Catalogue.read(Db))
            btnOpenBook->setEnabled(false);
        PhoneTypes.load(Db);
    });
    if (!ok) {
        Db.close();
        return;
    }
    // Said once at start, so that nobody types edits that could never be saved.
    m_readOnly = Db.isReadOnly() || !QFileInfo(AppDir).isWritable();
    if (m_readOnly)
        m_messages->information(
            QCoreApplication::translate("TMain",
                                        "The Phone Book database cannot be changed: %1 or its folder is read-only. "
                                        "Phone books can be looked at, but no change can be saved.")
                .arg(path));
    // Printing fills the report's work tables: on a file that cannot be written they live in memory.
    if (m_readOnly && !reportErrors(*m_messages, [&] { store::createTemporaryReportTables(Db); })) {
        Db.close();
        return;
    }
    // A file received from someone else may hold triggers or views; the connection never runs
    // them, and the user hears that the file holds more than the program put in it.
    std::vector<store::ForeignObject> foreign;
    reportErrors(*m_messages, [&] { foreign = store::foreignObjects(Db); });
    if (!foreign.empty()) {
        QStringList names;
        for (size_t i = 0; i < foreign.size() && i < 10; ++i)
            names << QStringLiteral("%1 \"%2\"").arg(foreign[i].type, foreign[i].name);
        if (foreign.size() > 10)
            names << QCoreApplication::translate("TMain", "and %1 more").arg(foreign.size() - 10);
        m_messages->information(
            QCoreApplication::translate("TMain",
                                        "The Phone Book database %1 holds things that this program did not make: %2. "
                                        "They may come from another program or from whoever gave you the file. "
                                        "This program never runs them and leaves them as they are.")
                .arg(path, names.join(QStringLiteral(", "))));
    }
    MinTrackWidth = width();
    MinTrackHeight = height();
    setMinimumSize(MinTrackWidth, MinTrackHeight);
    // The frame is never larger than the screen, also when tiling asks for more room.
    if (QScreen *shown = screen())
        setMaximumSize(shown->size().expandedTo(minimumSize()));
    m_started = true;
}

// ---- Toolbar and menus ------------------------------------------------------------------

void TMain::buildToolbar()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(49);
    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 0, 0, 0);
    auto *left = new QWidget(Panel1);
    left->setMinimumWidth(460);
    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(79);
    row->addWidget(left);
    row->addStretch(1);
    row->addWidget(Panel2);

    QFont caption(QStringLiteral("Arial"));
    caption.setBold(true);
    caption.setPixelSize(9);
    // A caption wider than its place (a translation, a larger font) widens its button and moves
    // the buttons after it along; at the captions the places were made for nothing moves.
    const QFontMetrics captionMetrics(caption);
    std::map<QWidget *, int> grown;
    auto make = [&](QWidget *panel, const char *name, const char *text, const char *hint, int x,
                    const char *otherText = nullptr) {
        int width = 34;
        for (const char *t : {text, otherText})
            if (t)
                width = std::max(width, captionMetrics.horizontalAdvance(QCoreApplication::translate("TMain", t)) + 6);
        x += grown[panel];
        grown[panel] += width - 34;
        auto *b = new QToolButton(panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QCoreApplication::translate("TMain", text));
        b->setToolTip(QCoreApplication::translate("TMain", hint));
        b->setIcon(ToolIcon(QString::fromLatin1(text)));
        b->setIconSize(QSize(16, 16));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFont(caption);
        b->setFocusPolicy(Qt::NoFocus); // a click leaves the focus in the phone book window
        b->setGeometry(x, 8, width, 33);
        return b;
    };
    btnOpenBook =
        make(left, "btnOpenBook", QT_TRANSLATE_NOOP("TMain", "Open"), QT_TRANSLATE_NOOP("TMain", "Open Phone Book"), 9);
    btnCloseBook = make(left, "btnCloseBook", QT_TRANSLATE_NOOP("TMain", "Close"),
                        QT_TRANSLATE_NOOP("TMain", "Close Phone Book"), 43);
    btnPrint =
        make(left, "btnPrint", QT_TRANSLATE_NOOP("TMain", "Print"), QT_TRANSLATE_NOOP("TMain", "Print Phone Book"), 86);
    btnCopy =
        make(left, "btnCopy", QT_TRANSLATE_NOOP("TMain", "Copy"), QT_TRANSLATE_NOOP("TMain", "Copy Records"), 129);
    btnMove =
        make(left, "btnMove", QT_TRANSLATE_NOOP("TMain", "Move"), QT_TRANSLATE_NOOP("TMain", "Move records"), 163);
    btnAdd = make(left, "btnAdd", QT_TRANSLATE_NOOP("TMain", "Add"), QT_TRANSLATE_NOOP("TMain", "Add record"), 197);
    btnDelete =
        make(left, "btnDelete", QT_TRANSLATE_NOOP("TMain", "Delete"), QT_TRANSLATE_NOOP("TMain", "Delete record"), 231);
    btnSearch = make(left, "btnSearch", QT_TRANSLATE_NOOP("TMain", "Search"),
                     QT_TRANSLATE_NOOP("TMain", "Search for record"), 274);
    btnFirst = make(left, "btnFirst", QT_TRANSLATE_NOOP("TMain", "First"),
                    QT_TRANSLATE_NOOP("TMain", "Go to first record"), 318);
    btnPrevious = make(left, "btnPrevious", QT_TRANSLATE_NOOP("TMain", "Prev"),
                       QT_TRANSLATE_NOOP("TMain", "Move to previous record"), 352);
    btnNext = make(left, "btnNext", QT_TRANSLATE_NOOP("TMain", "Next"),
                   QT_TRANSLATE_NOOP("TMain", "Move to next record"), 386);
    btnLast =
        make(left, "btnLast", QT_TRANSLATE_NOOP("TMain", "Last"), QT_TRANSLATE_NOOP("TMain", "Go to last record"), 420);
    btnChecked = make(Panel2, "btnChecked", kTagCaption.latin1(), QT_TRANSLATE_NOOP("TMain", "Mark record"), 0,
                      kUnTagCaption.latin1());
    btnHelp = make(Panel2, "btnHelp", QT_TRANSLATE_NOOP("TMain", "Help"), QT_TRANSLATE_NOOP("TMain", "Help"), 38);
    left->setMinimumWidth(460 + grown[left]);
    Panel2->setFixedWidth(79 + grown[Panel2]);

    btnCloseBook->setEnabled(false);
    for (QToolButton *b : {btnPrint, btnCopy, btnMove, btnAdd, btnDelete, btnSearch, btnFirst, btnPrevious, btnNext,
                           btnLast, btnChecked, btnHelp})
        b->setVisible(false);

    connect(btnOpenBook, &QToolButton::clicked, this, &TMain::btnOpenBookClick);
    connect(btnCloseBook, &QToolButton::clicked, this, &TMain::Close1Click);
    connect(btnPrint, &QToolButton::clicked, this, &TMain::Print1Click);
    connect(btnCopy, &QToolButton::clicked, this, &TMain::btnCopyClick);
    connect(btnMove, &QToolButton::clicked, this, &TMain::btnMoveClick);
    connect(btnAdd, &QToolButton::clicked, this, &TMain::btnAddClick);
    connect(btnDelete, &QToolButton::clicked, this, &TMain::btnDeleteClick);
    connect(btnSearch, &QToolButton::clicked, this, &TMain::btnSearchClick);
    connect(btnFirst, &QToolButton::clicked, this, &TMain::btnFirstClick);
    connect(btnPrevious, &QToolButton::clicked, this, &TMain::btnPreviousClick);
    connect(btnNext, &QToolButton::clicked, this, &TMain::btnNextClick);
    connect(btnLast, &QToolButton::clicked, this, &TMain::btnLastClick);
    connect(btnChecked, &QToolButton::clicked, this, &TMain::btnCheckedClick);
    connect(btnHelp, &QToolButton::clicked, this, &TMain::Contents1Click);
}

void TMain::ShowBookButtons(bool show)
{
    if (show ? !btnPrint->isHidden() : (btnPrint->isHidden() || !Catalogue.OpenBookNames.isEmpty()))
        return;
    btnCloseBook->setEnabled(show);
    if (m_emptyHint)
        m_emptyHint->setVisible(!show);
    for (QToolButton *b : {btnPrint, btnCopy, btnMove, btnFirst, btnPrevious, btnNext, btnLast, btnSearch, btnChecked,
                           btnAdd, btnDelete})
        b->setVisible(show);
    Edit1->menuAction()->setVisible(show);
    Utilities1->setEnabled(!show);
    Utilities1->menuAction()->setEnabled(!show);
}

void TMain::ShowTagState(TPhoneBook *window)
{
    if (!window)
        return;
    showTagCaptions(btnChecked, Tag1, IsTagged(window->rules()));
    UntagAll1->setEnabled(!window->tags().isEmpty());
}

// ---- Phone book windows ---------------------------------------------------------------

void TMain::setActivePhoneBook(TPhoneBook *window)
{
    m_active = window;
    if (!window)
        mergeViewMenu(nullptr);
    enableBookCommands(window != nullptr);
    ShowInterchangeState();
}

// The commands that act on a book are off while none is the active one (all minimised).
void TMain::enableBookCommands(bool enable)
{
    for (QAction *a :
         {Close1, Print1, Undo1, Redo1, Add1, Delete1, First1, Next1, Previous1, Last1, Search1, Tag1, Copy2, Move1})
        a->setEnabled(enable);
    for (QToolButton *b : {btnCloseBook, btnPrint, btnCopy, btnMove, btnAdd, btnDelete, btnSearch, btnFirst,
                           btnPrevious, btnNext, btnLast, btnChecked})
        b->setEnabled(enable);
    if (!enable)
        UntagAll1->setEnabled(false);
}

void TMain::ShowInterchangeState()
{
    Import1->setEnabled(Db.isOpen() && !m_readOnly);
    Export1->setEnabled(ActivePhoneBook() != nullptr);
    Sync1->setEnabled(ActivePhoneBook() != nullptr && !m_readOnly);
    SyncLink1->setEnabled(ActivePhoneBook() != nullptr && !m_readOnly);
}

void TMain::addBookWindow(TPhoneBook *window)
{
    QMdiSubWindow *sub = mdiArea->addSubWindow(window, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(windowIcon()); // the program's icon, drawn once for the main window
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [this, sub](Qt::WindowStates before, Qt::WindowStates now) { subWindowStateChanged(sub, before, now); });
    sub->show();
    // A book grown for a larger font or a longer translation is shown whole where the screen has room.
    if (const QSize short_ = sub->size() - mdiArea->viewport()->size();
        !isMaximized() && !isFullScreen() && (short_.width() > 0 || short_.height() > 0)) {
        resize(size() + short_.expandedTo(QSize(0, 0)));
        keepFrameOnScreen();
    }
    const QSize area = mdiArea->viewport()->size();
    sub->move(std::max(0, (area.width() - sub->width()) / 2), std::max(0, (area.height() - sub->height()) / 2));
    mdiArea->setActiveSubWindow(sub);
    if (ActivePhoneBook() != window)
        subWindowActivated(sub); // offscreen or unfocused frames do not always report activation
}

bool TMain::isCommandKey(const QKeySequence &key) const
{
    // Ctrl+V stays Paste inside a box, although Previous carries it too.
    if (key.isEmpty() || key == QKeySequence(QStringLiteral("Ctrl+V")))
        return false;
    for (const QAction *a : actions())
        if (a->isEnabled() && a->shortcuts().contains(key))
            return true;
    return false;
}

void TMain::showStatus(const QString &text) { statusBar()->showMessage(text, 10000); }

QList<TPhoneBook *> TMain::bookWindows() const
{
    QList<TPhoneBook *> books;
    for (QMdiSubWindow *sub : mdiArea->subWindowList())
        if (auto *book = qobject_cast<TPhoneBook *>(sub->widget()))
            books << book;
    return books;
}

void TMain::closeEvent(QCloseEvent *event)
{
    // A sync goes on in the background: the program does not go before it ends. Closing asks
    // it to stop (or closes its question); it then says what was kept, and the program can be closed.
    if (syncRunning()) {
        if (m_syncUnderWay)
            m_syncUnderWay->cancel();
        else if (m_syncDialog)
            m_syncDialog->reject();
        event->ignore();
        return;
    }
    saveSettings(); // the places of the windows as they stand, before they close
    // Each window writes a box still being edited before it goes; one that cannot (an incomplete
    // ZIP) stays open, and so does the program.
    for (QMdiSubWindow *sub : mdiArea->subWindowList())
        if (!sub->close()) {
            event->ignore();
            return;
        }
    event->accept();
}

// ---- Commands -----------------------------------------------------------------------------

void TMain::onActive(const std::function<void(TPhoneBook &)> &command)
{
    TPhoneBook *book = ActivePhoneBook();
    if (!book)
        return;
    reportErrors(*m_messages, [&] { command(*book); });
}

// ---- Settings kept between runs ------------------------------------------------------------

void TMain::restoreSettings()
{
    // The platform's place for a user's settings (~/.config/Ondrevo/Ondrevo.ini); a file that
    // cannot be read is as good as none, and nothing in it is trusted beyond its type.
    m_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ondrevo"),
                                             QStringLiteral("Ondrevo"));
    if (m_settings->status() != QSettings::NoError)
        return;
    const QByteArray geometry = m_settings->value(QStringLiteral("main/geometry")).toByteArray();
    if (!geometry.isEmpty()) {
        restoreGeometry(geometry);
        fitIntoScreen(this);
    }
    const QByteArray state = m_settings->value(QStringLiteral("main/state")).toByteArray();
    if (!state.isEmpty())
        restoreState(state);
    bool sizeOk = false, orientationOk = false;
    const int size = m_settings->value(QStringLiteral("printer/pageSize")).toInt(&sizeOk);
    const int orientation = m_settings->value(QStringLiteral("printer/orientation")).toInt(&orientationOk);
    if (sizeOk && size >= 0 && size <= QPageSize::LastPageSize)
        Printer.setPageSize(QPageSize(QPageSize::PageSizeId(size)));
    if (orientationOk && (orientation == QPageLayout::Portrait || orientation == QPageLayout::Landscape))
        Printer.setPageOrientation(QPageLayout::Orientation(orientation));
}

void TMain::saveSettings()
{
    if (!m_settings)
        return;
    m_settings->setValue(QStringLiteral("main/geometry"), saveGeometry());
    m_settings->setValue(QStringLiteral("main/state"), saveState());
    for (TPhoneBook *book : bookWindows())
        book->saveSettings();
    m_settings->sync();
}

void TMain::Exit1Click() { close(); }

void TMain::btnFirstClick() { onActive([](TPhoneBook &b) { b.MoveToFirst(); }); }
void TMain::btnPreviousClick() { onActive([](TPhoneBook &b) { b.MoveToPrior(); }); }
void TMain::btnNextClick() { onActive([](TPhoneBook &b) { b.MoveToNext(); }); }
void TMain::btnLastClick() { onActive([](TPhoneBook &b) { b.MoveToLast(); }); }
void TMain::btnAddClick() { onActive([](TPhoneBook &b) { b.AddEntry(); }); }
void TMain::Undo1Click() { onActive([](TPhoneBook &b) { b.UndoEntryChanges(); }); }
void TMain::Redo1Click()
{
    onActive([](TPhoneBook &b) {
        if (!b.RedoEntryChanges())
            QApplication::beep(); // nothing undone to put back
    });
}

void TMain::btnDeleteClick()
{
    onActive([this](TPhoneBook &b) { DeleteEntries(b.rules(), *m_messages, *TaggedRecChanges); });
}

void TMain::btnSearchClick()
{
    onActive([this](TPhoneBook &b) {
        b.WritePendingBox(); // the search replaces the boxes
        SearchTypeAhead->exec(); // the name typed right behind Ctrl+F, every letter of it
    });
}

void TMain::btnCheckedClick()
{
    onActive([this](TPhoneBook &b) {
        const bool tag = btnChecked->text() == QCoreApplication::translate("TMain", kTagCaption.latin1());
        if (tag)
            TagEntry(b.rules());
        else
            UntagEntry(b.rules());
        showTagCaptions(btnChecked, Tag1, tag);
        UntagAll1->setEnabled(!b.tags().isEmpty());
    });
}

void TMain::UntagAll1Click()
{
    onActive([this](TPhoneBook &b) {
        b.tags().clear();
        UntagAll1->setEnabled(false);
        if (btnChecked->text() == QCoreApplication::translate("TMain", kUnTagCaption.latin1()))
            showTagCaptions(btnChecked, Tag1, false);
    });
}

void TMain::btnCopyClick()
{
    onActive([this](TPhoneBook &b) {
        TransferEntries(b.rules(), *m_messages, Catalogue, *DestTable, *TaggedRecChanges, TransferKind::Copy);
    });
}

void TMain::btnMoveClick()
{
    onActive([this](TPhoneBook &b) {
        TransferEntries(b.rules(), *m_messages, Catalogue, *DestTable, *TaggedRecChanges, TransferKind::Move);
    });
}

void TMain::About1Click()
{
    AboutPB->setDatabasePath(QDir::toNativeSeparators(databasePath()));
    AboutPB->exec();
}
