#include "PhoneBook.h"

#include "phones/BusyCursor.h"
#include "phones/Log.h"
#include "phones/PhoneFormat.h"
#include "phones/PhoneList.h"
#include "phones/Pictures.h"
#include "phones/PhoneRecords.h"
#include "store/FieldValues.h"
#include "store/PhoneBookTables.h"
#include "store/Schema.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QSettings>
#include <QScopedValueRollback>
#include <QTimer>
#include <QValidator>
#include <algorithm>
#include <map>
#include <utility>

using store::DbError;
using store::FieldToInt;
using store::FieldToText;
using store::logCause;

namespace {
// What a box takes: at most its column's number of characters, counted as the file counts them
// (an emoji is one, where the line edit's own limit counts two and cuts one in half), and no
// control characters (a pasted NUL, tab or line break); the state box turns letters to upper case.
class BoxValidator : public QValidator {
public:
    BoxValidator(int capacity, bool upperCase, QObject *parent)
        : QValidator(parent), m_capacity(capacity), m_upperCase(upperCase)
    {
    }
    State validate(QString &input, int &) const override
    {
        for (const QChar c : input)
            if (c.category() == QChar::Other_Control)
                return Invalid;
        if (!store::fitsIn(input, m_capacity))
            return Invalid;
        if (m_upperCase)
            input = input.toUpper();
        return Acceptable;
    }

private:
    int m_capacity;
    bool m_upperCase;
};

const char *kBoxNames[TPhoneBook::FieldCount] = {"edtLastName",     "edtFirstName", "edtCompany", "edtAddress1",
                                                 "edtAddress2",     "edtCity",      "edtState",   "edtZipCode",
                                                 "edtEMailAddress", "edtComment"};

QLabel *label(QWidget *parent, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    l->move(x, y + 3);
    return l;
}

QToolButton *smallButton(QWidget *parent, const char *name, const QString &hint, const char *picture, int top)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    Describe(b, hint);
    // Made once per run: the windows share them.
    static std::map<QString, QIcon> made;
    auto found = made.find(QString::fromLatin1(picture));
    if (found == made.end())
        found = made.emplace(QString::fromLatin1(picture), VectorIcon(QString::fromLatin1(picture))).first;
    b->setIcon(found->second);
    b->setGeometry(65, top, 25, 25);
    return b;
}
} // namespace

TPhoneBook::TPhoneBook(BookHost &host, QWidget *parent)
    : QWidget(parent), m_host(host), m_rules(host.PhoneDb(), host.messages(), *this)
{
    setObjectName(QStringLiteral("PhoneBook"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(600, 345);

    auto makeEdit = [this](Field f, int x, int y, int w) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(kBoxNames[f]));
        e->setMaxLength(2 * EntryRules::capacity(f)); // room for characters of two units; the validator counts
        e->setValidator(new BoxValidator(EntryRules::capacity(f), f == State, e));
        e->setGeometry(x, y, w, 22);
        m_boxes[f] = e;
        return e;
    };
    // Each label a buddy with a mnemonic: Alt and its letter move to the box.
    label(this, tr("&Last Name:"), 10, 10)->setBuddy(edtLastName = makeEdit(LastName, 95, 10, 170));
    label(this, tr("Fi&rst Name:"), 285, 10)->setBuddy(edtFirstName = makeEdit(FirstName, 365, 10, 140));
    label(this, tr("&Company:"), 10, 40)->setBuddy(edtCompany = makeEdit(Company, 95, 40, 250));
    label(this, tr("&Address:"), 10, 70)->setBuddy(edtAddress1 = makeEdit(Address1, 95, 70, 235));
    edtAddress2 = makeEdit(Address2, 340, 70, 235);
    label(this, tr("Ci&ty:"), 10, 100)->setBuddy(edtCity = makeEdit(City, 95, 100, 200));
    label(this, tr("&ST:"), 305, 100)->setBuddy(edtState = makeEdit(State, 330, 100, 35));
    QLabel *zipLabel = label(this, tr("&Zip Code:"), 380, 100);
    edtZipCode = new ZipCodeEdit(this);
    zipLabel->setBuddy(edtZipCode);
    edtZipCode->setObjectName(QStringLiteral("edtZipCode"));
    edtZipCode->setGeometry(450, 100, 90, 22);
    m_boxes[Zip] = edtZipCode;
    label(this, tr("E&Mail:"), 10, 130)->setBuddy(edtEMailAddress = makeEdit(EMailAddress, 95, 130, 250));
    label(this, tr("Comme&nt:"), 10, 160)->setBuddy(edtComment = makeEdit(Comment, 95, 160, 480));

    auto *listLabel = new QLabel(QStringLiteral("<u>%1</u>").arg(tr("Phone Numbers")), this);
    listLabel->move(95, 206);
    cmdAddNumber = smallButton(this, "cmdAddNumber", tr("Add Phone Number"), "Add", 246);
    btnEditNumber = smallButton(this, "btnEditNumber", tr("Modify Phone Number"), "Modify", 270);
    btnRemoveNumber = smallButton(this, "btnRemoveNumber", tr("Delete Phone Number"), "Delete", 294);
    btnEditNumber->setEnabled(false);
    btnRemoveNumber->setEnabled(false);
    lbPhoneNumbers = new QListWidget(this);
    lbPhoneNumbers->setObjectName(QStringLiteral("lbPhoneNumbers"));
    lbPhoneNumbers->setGeometry(95, 226, 490, 105);
    lbPhoneNumbers->setFont(PhoneListFont());
    lbPhoneNumbers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbPhoneNumbers->setSortingEnabled(false);
    Describe(lbPhoneNumbers, tr("Phone Numbers"), tr("The phone numbers of the entry shown"));
    // What assistive tools read out for each box: the label beside it and what it takes.
    const char *boxNames[FieldCount] = {
        QT_TR_NOOP("Last Name"),      QT_TR_NOOP("First Name"), QT_TR_NOOP("Company"), QT_TR_NOOP("Address line 1"),
        QT_TR_NOOP("Address line 2"), QT_TR_NOOP("City"),       QT_TR_NOOP("State"),   QT_TR_NOOP("Zip Code"),
        QT_TR_NOOP("EMail"),          QT_TR_NOOP("Comment")};
    for (int f = 0; f < FieldCount; ++f)
        Describe(m_boxes[f], tr(boxNames[f]),
                 f == Zip ? tr("Five digits, then four more if known")
                          : tr("At most %1 characters").arg(EntryRules::capacity(f)));

    // Tab order: the boxes as on screen, then the number buttons and the list.
    QWidget *order[] = {edtLastName, edtFirstName, edtCompany, edtAddress1, edtAddress2, edtCity,
                        edtState,    edtZipCode,   edtEMailAddress, edtComment, cmdAddNumber,
                        btnEditNumber, btnRemoveNumber, lbPhoneNumbers};
    for (QWidget *w : order) {
        w->setFocusPolicy(Qt::StrongFocus);
        w->installEventFilter(this); // remembers the control that had the focus last
    }
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    FitToTexts(this); // a larger desktop font or a longer translation scales the places

    for (int f = 0; f < FieldCount; ++f) {
        auto *edit = static_cast<QLineEdit *>(m_boxes[f]);
        connect(edit, &QLineEdit::textChanged, this, [this, f] { FieldChange(Field(f)); });
    }
    connect(cmdAddNumber, &QToolButton::clicked, this, &TPhoneBook::cmdAddNumberClick);
    connect(btnEditNumber, &QToolButton::clicked, this, &TPhoneBook::btnEditNumberClick);
    connect(btnRemoveNumber, &QToolButton::clicked, this, &TPhoneBook::btnRemoveNumberClick);
    connect(lbPhoneNumbers, &QListWidget::itemSelectionChanged, this, &TPhoneBook::lbPhoneNumbersClick);
    connect(lbPhoneNumbers, &QListWidget::itemDoubleClicked, this, &TPhoneBook::btnEditNumberClick);

    View1 = new QMenu(tr("&View"), this);
    View1->setObjectName(QStringLiteral("View1"));
    Sort1 = View1->addMenu(tr("&Sort..."));
    Sort1->setObjectName(QStringLiteral("Sort1"));
    auto *group = new QActionGroup(this);
    auto addOrder = [&](const char *name, const QString &caption) {
        QAction *a = Sort1->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        group->addAction(a);
        return a;
    };
    LastNameIndex = addOrder("LastNameIndex", tr("Last/First Name/Company"));
    FirstNameIndex = addOrder("FirstNameIndex", tr("First/Last Name/Company"));
    CompanyIndex = addOrder("CompanyIndex", tr("Company/Last/First Name"));
    LastNameIndex->setChecked(true);
    connect(LastNameIndex, &QAction::triggered, this, [this] { reportErrors(m_host.messages(), [this] { LastNameIndexClick(); }); });
    connect(FirstNameIndex, &QAction::triggered, this, [this] { reportErrors(m_host.messages(), [this] { FirstNameIndexClick(); }); });
    connect(CompanyIndex, &QAction::triggered, this, [this] { reportErrors(m_host.messages(), [this] { CompanyIndexClick(); }); });
}

TPhoneBook::~TPhoneBook() { release(); }

// ---- Opening, activation, closing ------------------------------------------

TPhoneBook *TPhoneBook::Open(BookHost &host, const QString &name)
{
    auto *window = new TPhoneBook(host);
    host.addBookWindow(window);
    // "[*]" in a title marks where a window shows that it was changed; in a name it is shown as typed.
    window->setWindowTitle(tr("%1's Phonebook").arg(QString(name).replace(QLatin1String("[*]"), QLatin1String("[*][*]"))));
    window->m_opened = true;
    host.catalogue().opened(name);
    host.ShowBookButtons(true);
    if (host.readOnly()) {
        for (QWidget *box : window->m_boxes)
            static_cast<QLineEdit *>(box)->setReadOnly(true);
        window->cmdAddNumber->setEnabled(false);
    }
    try {
        window->m_rules.open(name);
        window->restoreSettings(); // the place and the order this book had when it was last closed
        window->MoveToFirst();
        if (!window->m_rules.shownMark().isValid())
            throw DbError(tr("No entry could be shown."));
        window->edtLastName->setFocus(); // what is typed first goes into Last Name
        return window;
    } catch (const std::exception &e) {
        logCause(lcUi(), QStringLiteral("The tables of phone book %1 could not be opened").arg(name), e);
        host.messages().information(tr("Error while trying to opening Phonebook tables."));
        window->release();
        QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
        frame->hide();
        frame->deleteLater();
        return nullptr;
    }
}

void TPhoneBook::FormActivate()
{
    m_host.setActivePhoneBook(this);
    m_host.ShowTagState(this);
    // The window takes the focus back where the user left it (Last Name at first).
    QWidget *target = m_lastFocus && m_lastFocus->isEnabled() ? m_lastFocus.data() : edtLastName;
    if (!target->hasFocus())
        target->setFocus(Qt::OtherFocusReason);
}

void TPhoneBook::closeEvent(QCloseEvent *event)
{
    // A change typed into a box is written before the window goes, not lost with it; an
    // incomplete ZIP keeps the window open so that the user can finish it or press Esc.
    bool refused = false;
    reportErrors(m_host.messages(), [this, &refused] {
        try {
            WritePendingBox();
        } catch (const InputRefused &) {
            refused = true;
            throw;
        }
    });
    if (refused) {
        event->ignore();
        return;
    }
    release();
    event->accept();
}

QString TPhoneBook::settingsKey(const char *what) const
{
    // A name may hold any character, '/' and '\\' among them: the key carries it hex-encoded.
    return QStringLiteral("books/") + QString::fromLatin1(bookName().toUtf8().toHex()) + QLatin1Char('/')
        + QLatin1String(what);
}

void TPhoneBook::saveSettings() const
{
    QSettings *settings = m_host.settings();
    if (!settings || bookName().isEmpty() || !m_rules.isOpen())
        return;
    const QWidget *frame = parentWidget() ? parentWidget() : this;
    settings->setValue(settingsKey("pos"), frame->pos());
    settings->setValue(settingsKey("order"), order());
}

void TPhoneBook::restoreSettings()
{
    QSettings *settings = m_host.settings();
    if (!settings)
        return;
    const QVariant pos = settings->value(settingsKey("pos"));
    if (pos.canConvert<QPoint>() && parentWidget()) {
        // Kept inside the frame's area, which may be smaller than when the place was saved.
        const QWidget *area = parentWidget()->parentWidget();
        QPoint at = pos.toPoint();
        if (area) {
            at.setX(std::clamp(at.x(), 0, std::max(0, area->width() - parentWidget()->width())));
            at.setY(std::clamp(at.y(), 0, std::max(0, area->height() - parentWidget()->height())));
        }
        parentWidget()->move(at);
    }
    const QString order = settings->value(settingsKey("order")).toString();
    if (order == QLatin1String("FirstName"))
        setOrder(order, FirstNameIndex);
    else if (order == QLatin1String("Company"))
        setOrder(order, CompanyIndex);
}

void TPhoneBook::release()
{
    if (m_released)
        return;
    if (m_opened && m_rules.isOpen())
        saveSettings();
    m_released = true;
    if (lbPhoneNumbers)
        ClearPhoneList();
    m_rules.close();
    if (m_opened) {
        m_host.catalogue().closed(bookName());
        m_host.ShowBookButtons(false);
    }
    if (m_host.ActivePhoneBook() == this)
        m_host.setActivePhoneBook(nullptr);
}

// ---- Showing an entry ----------------------------------------------------------

QString TPhoneBook::boxText(Field f) const
{
    return f == Zip ? edtZipCode->value() : static_cast<QLineEdit *>(m_boxes[f])->text();
}

void TPhoneBook::setBoxText(Field f, const QString &text)
{
    if (f == Zip)
        edtZipCode->setValue(text);
    else
        static_cast<QLineEdit *>(m_boxes[f])->setText(text);
}

void TPhoneBook::ShowEntry() { m_rules.show(); }
void TPhoneBook::ReloadShownEntry() { m_rules.reload(); }

void TPhoneBook::LoadPhoneList()
{
    ::LoadPhoneList(listControls(), m_rules.numbers(), m_rules.currentEntryId(), m_host.phoneTypes());
}

void TPhoneBook::ClearPhoneList() { ::ClearPhoneList(listControls()); }

// ---- Writing the boxes ---------------------------------------------------------------

void TPhoneBook::FieldChange(Field f)
{
    m_rules.changed(f);
    if (!m_replaying)
        m_undone.clear(); // what was undone stays undone once something else is typed
}

void TPhoneBook::FieldExit(Field f)
{
    if (!m_released)
        m_rules.write(f);
}

bool TPhoneBook::zipIncomplete() const
{
    return edtZipCode->isModified() && !edtZipCode->blank() && !edtZipCode->complete();
}

void TPhoneBook::refuseZip()
{
    m_zipRefusalDue = false; // the refusal is said here
    QApplication::beep();
    edtZipCode->setFocus();
}

void TPhoneBook::zipWritten() { edtZipCode->markSaved(); }

void TPhoneBook::WritePendingBox(bool refuseIncompleteZip) { m_rules.flush(refuseIncompleteZip); }
void TPhoneBook::DiscardPendingBoxes() { m_rules.discardPending(); }

bool TPhoneBook::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        m_lastFocus = static_cast<QWidget *>(watched);
        // Back from a menu or another window the box goes on with what was typed before.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (auto *box = qobject_cast<QLineEdit *>(watched);
            box && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_textAtFocus = box->text();
    }
    if (watched == lbPhoneNumbers && event->type() == QEvent::KeyPress) {
        // On a number line Enter opens it, as a double click does, and Delete deletes (after asking),
        // each when its button could.
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const bool plain = (keyEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter)) {
            if (btnEditNumber->isEnabled())
                btnEditNumberClick();
            return true;
        }
        if (plain && keyEvent->key() == Qt::Key_Delete) {
            if (btnRemoveNumber->isEnabled())
                btnRemoveNumberClick();
            return true;
        }
    }
    const int f = int(std::find(m_boxes.begin(), m_boxes.end(), watched) - m_boxes.begin());
    if (f < FieldCount) {
        if (event->type() == QEvent::ShortcutOverride) {
            // The commands' keys win over the box's own meaning for them (paste, cut, undo).
            if (m_host.isCommandKey(QKeySequence(static_cast<QKeyEvent *>(event)->keyCombination()))) {
                event->ignore();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Another window or a menu taking the focus does not leave the box; commands write it themselves.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                if (f == Zip && m_rules.pending(Zip) && zipIncomplete()) {
                    // Refused like the number box: not written, the focus goes back to it.
                    QApplication::beep();
                    m_zipRefusalDue = true;
                    QTimer::singleShot(0, this, [this] {
                        if (!std::exchange(m_zipRefusalDue, false) || !m_rules.pending(Zip) || !zipIncomplete())
                            return;
                        m_host.messages().error(InvalidInputMessage());
                        edtZipCode->setFocus();
                    });
                } else {
                    reportErrors(m_host.messages(), [this, f] { FieldExit(Field(f)); });
                }
            }
        } else if (event->type() == QEvent::KeyPress) {
            const auto *keyEvent = static_cast<QKeyEvent *>(event);
            const int key = keyEvent->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild(); // Enter moves on like Tab
                return true;
            }
            if (f != Zip && keyEvent->matches(QKeySequence::Paste)) {
                // Pasted as people paste: a copied line's break at its end is left out, inner
                // breaks and tabs become blanks, and a text longer than the room left is cut
                // there, between characters; what was left out is said.
                auto *box = static_cast<QLineEdit *>(m_boxes[f]);
                if (box->isReadOnly())
                    return true;
                const int kept = int(store::characterCount(box->text()) - store::characterCount(box->selectedText()));
                const PastedText fitted =
                    FitPastedText(QApplication::clipboard()->text(), std::max(0, EntryRules::capacity(f) - kept));
                box->insert(fitted.text);
                if (!fitted.said.isEmpty())
                    m_host.showStatus(fitted.said);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Adding, deleting, undo ------------------------------------------------------------

void TPhoneBook::AddEntry() { m_rules.add(); }
int TPhoneBook::DeleteEntry(int entryId) { return m_rules.remove(entryId); }
// Undo in steps: what was typed in the box since it got the focus goes first (a typo fixed
// without losing the entry's other changes), the entry's changes at the next Undo.
void TPhoneBook::UndoEntryChanges()
{
    const QScopedValueRollback replaying(m_replaying, true);
    if (undoTyping()) {
        m_undone.push_back(Undone::Typing);
        return;
    }
    if (m_rules.canRedo())
        return; // the entry is as it was shown already
    m_rules.undo();
    m_undone.push_back(Undone::Entry);
}

bool TPhoneBook::RedoEntryChanges()
{
    const QScopedValueRollback replaying(m_replaying, true);
    while (!m_undone.empty()) {
        const Undone step = m_undone.back();
        m_undone.pop_back();
        try {
            if (step == Undone::Typing ? redoTyping() : m_rules.redo())
                return true;
        } catch (...) {
            m_undone.push_back(step); // nothing was changed: it can be tried again
            throw;
        }
        // A step no longer possible (another entry shown, a number changed) is passed over.
    }
    return false;
}

bool TPhoneBook::undoTyping()
{
    const auto at = std::find(m_boxes.begin(), m_boxes.end(), m_lastFocus.data());
    auto *box = at == m_boxes.end() ? nullptr : qobject_cast<QLineEdit *>(*at);
    if (!box || box->isReadOnly() || !box->isUndoAvailable() || box->text() == m_textAtFocus)
        return false;
    m_typingUndone = {box, m_rules.currentEntryId(), box->text(), QString()};
    // The box's own undo, back to the text it had when it got the focus (or as far as it goes:
    // an entry shown since starts its history afresh).
    while (box->isUndoAvailable() && box->text() != m_textAtFocus) {
        const QString before = box->text();
        box->undo();
        if (box->text() == before)
            break;
    }
    m_typingUndone.left = box->text();
    return true;
}

bool TPhoneBook::redoTyping()
{
    QLineEdit *box = m_typingUndone.box;
    if (!box || box->isReadOnly() || m_typingUndone.entryId != m_rules.currentEntryId()
        || box->text() != m_typingUndone.left)
        return false;
    // The box's own redo where its history still holds the typing; typed over as one change where
    // the entry's Undo and Redo set the box since.
    while (box->isRedoAvailable() && box->text() != m_typingUndone.typed) {
        const QString before = box->text();
        box->redo();
        if (box->text() == before)
            break;
    }
    if (box->text() != m_typingUndone.typed) {
        box->selectAll();
        box->insert(m_typingUndone.typed);
    }
    // Typing is written when the box is left; a box the focus has left since is written now.
    if (box != m_lastFocus.data()) {
        const int f = int(std::find(m_boxes.begin(), m_boxes.end(), box) - m_boxes.begin());
        m_rules.write(f);
    }
    return true;
}
int TPhoneBook::CopyEntryTo(const QString &destination, int entryId) { return m_rules.copyTo(destination, entryId); }

// ---- Navigation ----------------------------------------------------------------------

QVariant TPhoneBook::shownMark() const { return m_rules.shownMark(); }
void TPhoneBook::showMark(const QVariant &mark) { m_rules.showMark(mark); }
bool TPhoneBook::showFirstFrom(const QString &text) { return m_rules.showFirstFrom(text); }

void TPhoneBook::MoveToFirst() { m_rules.first(); }
void TPhoneBook::MoveToLast() { m_rules.last(); }
void TPhoneBook::MoveToPrior() { m_rules.step(false); }
void TPhoneBook::MoveToNext() { m_rules.step(true); }

void TPhoneBook::setOrder(const QString &indexName, QAction *checked)
{
    checked->setChecked(true);
    m_rules.setOrder(indexName);
}

void TPhoneBook::LastNameIndexClick() { setOrder(QStringLiteral("LastName"), LastNameIndex); }
void TPhoneBook::FirstNameIndexClick() { setOrder(QStringLiteral("FirstName"), FirstNameIndex); }
void TPhoneBook::CompanyIndexClick() { setOrder(QStringLiteral("Company"), CompanyIndex); }

// ---- Phone numbers ------------------------------------------------------------------------

bool TPhoneBook::AddPhoneRecord(const TPhoneInfo &phone) { return m_rules.addNumber(phone); }

bool TPhoneBook::ModifyPhoneRecord(const TPhoneInfo &newValues, const TPhoneInfo &oldValues)
{
    return m_rules.modifyNumber(newValues, oldValues);
}

bool TPhoneBook::DeletePhoneRecord(const TPhoneInfo &phone) { return m_rules.deleteNumber(phone); }

std::optional<TPhoneInfo> TPhoneBook::selectedPhone() const
{
    const int row = lbPhoneNumbers->currentRow();
    if (row < 0)
        return std::nullopt;
    return phoneLineAt(lbPhoneNumbers, row)->info;
}

bool TPhoneBook::writePhone(const TPhoneInfo &values, const std::optional<TPhoneInfo> &oldValues)
{
    const TPhoneInfo phone = TPhoneInfo::make(m_rules.currentEntryId(), values.PhoneType, values.PhoneNumber,
                                              values.Extension, values.Notes);
    if (!(oldValues ? ModifyPhoneRecord(phone, *oldValues) : AddPhoneRecord(phone)))
        return false;
    m_rules.logPhoneChange({oldValues ? pcModified : pcAdded, phone, oldValues});
    m_undone.clear();
    if (oldValues)
        delete lbPhoneNumbers->takeItem(lbPhoneNumbers->currentRow());
    AppendPhoneLine(lbPhoneNumbers,
                    PhoneListLine(m_host.phoneTypes().descriptionOfCode(phone.PhoneType),
                                  FormatPhoneNumber(phone.PhoneNumber), FormatExtension(phone.Extension), phone.Notes),
                    phone);
    return true;
}

void TPhoneBook::cmdAddNumberClick()
{
    TAddPhoneDlg *dlg = m_host.addPhoneDlg();
    dlg->setAddMode(true);
    dlg->setHost(this);
    dlg->exec();
}

void TPhoneBook::btnEditNumberClick()
{
    if (lbPhoneNumbers->count() == 0 || lbPhoneNumbers->currentRow() < 0)
        return;
    TAddPhoneDlg *dlg = m_host.addPhoneDlg();
    dlg->setAddMode(false);
    dlg->setHost(this);
    dlg->exec();
}

void TPhoneBook::btnRemoveNumberClick()
{
    const int selected = int(lbPhoneNumbers->selectedItems().size());
    if (selected == 0)
        return;
    const QString question = selected > 1 ? tr("Are you sure you wish to delete these Phone Numbers?")
                                          : tr("Are you sure you wish to delete this Phone Number?");
    if (!m_host.messages().yesNo(question))
        return;
    for (int row = lbPhoneNumbers->count() - 1; row >= 0; --row) {
        PhoneLine *line = phoneLineAt(lbPhoneNumbers, row);
        if (!line->isSelected())
            continue;
        TPhoneChange change;
        change.Kind = pcDeleted;
        change.Phone = line->info;
        // A number the file still holds keeps its line; the failure has been said.
        if (!DeletePhoneRecord(change.Phone))
            continue;
        delete lbPhoneNumbers->takeItem(row);
        m_rules.logPhoneChange(change);
        m_undone.clear();
    }
}

void TPhoneBook::lbPhoneNumbersClick()
{
    const bool any = !lbPhoneNumbers->selectedItems().isEmpty();
    btnEditNumber->setEnabled(any);
    btnRemoveNumber->setEnabled(any);
}
