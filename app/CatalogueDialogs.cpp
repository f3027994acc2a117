/*
 * Creates, deletes and renames phone books through dialogs that share one BookHost for the
 * database, the messages and the catalogue. The handlers that change a book run the store call
 * inside reportErrors and touch the catalogue only when it succeeded, then tell the user and
 * accept; a failed call rejects. Renaming takes two dialogs: the choices list hands the selected
 * name to TRenameTable and passes that dialog's result on as its own. New names go through nameBox
 * while they are typed and through nameAccepted on OK.
 */
#include "CatalogueDialogs.h"

#include "phones/Pictures.h"
#include "store/PhoneBookTables.h"

#include <QCoreApplication>
#include <QValidator>

namespace {
// Translated when said, not at start-up, before the user's language is loaded.
QString noNameText()
{
    return QCoreApplication::translate("CatalogueDialogs", "You did not enter a name for the Phone Book.");
}

// The parent owns the button; the caller connects it and picks the default one.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, int x, int y)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, 75, 25);
    return b;
}

// Control characters (a pasted NUL, a tab, a line break) have no place in a name: the box refuses
// them as they are typed or pasted.
class NoControlCharacters : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid makes the line edit undo the whole change, so pasting a text with a tab in it leaves
    // the box as it was. An empty or blank text passes here, as the user must be able to clear the
    // box; nameAccepted turns it down on OK.
    State validate(QString &input, int &) const override
    {
        // as_const keeps the loop from detaching the string, which is only read.
        for (const QChar c : std::as_const(input))
            if (c.category() == QChar::Other_Control)
                return Invalid;
        return Acceptable;
    }
};

// The box a new name is typed into, in the New and the Rename dialog.
QLineEdit *nameBox(QWidget *parent, const char *name, const QRect &geometry, const QString &description)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    // The limit is only told here. Setting it as the box's maximum length would cut a longer paste
    // without a word; nameAccepted checks it instead.
    Describe(box, description,
             QCoreApplication::translate("CatalogueDialogs", "At most %1 characters").arg(store::kMaxBookNameLength));
    // setValidator does not take ownership: the box is made the parent so that the validator goes
    // with it.
    box->setValidator(new NoControlCharacters(box));
    return box;
}

// A blank name would make a phone book that no list can show, and names are never cut: either
// is refused where it is typed, and the box keeps the focus.
bool nameAccepted(BookHost &host, QLineEdit *box)
{
    // Trimming serves the test for a blank name only. A name such as " Work " is accepted with its
    // blanks, and a name of exactly kMaxBookNameLength passes too.
    const QString name = box->text();
    if (name.trimmed().isEmpty()) {
        host.messages().information(noNameText());
    } else if (store::visibleLength(name) > store::kMaxBookNameLength) {
        host.messages().information(
            QCoreApplication::translate("CatalogueDialogs", "A Phone Book name may have at most %1 characters.")
                .arg(store::kMaxBookNameLength));
    } else {
        return true;
    }
    // Reached by both refusals, after the message has closed. The callers return without closing
    // the dialog, so what was typed can be corrected.
    box->setFocus();
    return false;
}
} // namespace

TNewPhoneBookDlg::TNewPhoneBookDlg(BookHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("NewPhoneBookDlg"));
    setWindowTitle(QCoreApplication::translate("CatalogueDialogs", "New PhoneBook"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint); // no system menu or boxes
    setFixedSize(184, 111);
    Label1 = new QLabel(QCoreApplication::translate("CatalogueDialogs", "Enter new Phone Book name:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(12, 11);
    edtPBName = nameBox(this, "edtPBName", QRect(37, 34, 121, 22),
                        QCoreApplication::translate("CatalogueDialogs", "New Phone Book name"));
    Label1->setBuddy(edtPBName); // screen readers announce the box by its label
    btnOK = button(this, "btnOK", QCoreApplication::translate("CatalogueDialogs", "OK"), 11, 71);
    btnOK->setDefault(true);
    btnCancel = button(this, "btnCancel", QCoreApplication::translate("CatalogueDialogs", "Cancel"), 99, 71);
    connect(btnOK, &QPushButton::clicked, this, &TNewPhoneBookDlg::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// One dialog object is shown again and again, so each showing starts from an empty box and a
// cleared result.
void TNewPhoneBookDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FitToTexts(this);
    FormActivate();
    edtPBName->setFocus();
}

// Only the flag is cleared, not m_createdName: createdName() speaks of the last showing only while
// created() is true. Without this, cancelling after an earlier success would still report a new
// book, and New1Click would open the old one again.
void TNewPhoneBookDlg::FormActivate()
{
    edtPBName->clear();
    m_created = false;
}

void TNewPhoneBookDlg::btnOKClick()
{
    m_created = false;
    if (!nameAccepted(m_host, edtPBName))
        return;
    const QString name = edtPBName->text(); // as typed, blanks at the ends kept
    const bool ok = reportErrors(m_host.messages(), [&] { store::createPhoneBook(m_host.PhoneDb(), name); });
    if (ok) {
        // The book exists in the database by now. The catalogue and both results are set before
        // the message and accept(), so they are complete when exec() returns to the caller.
        m_host.catalogue().created(name);
        m_created = true;
        m_createdName = name;
        m_host.messages().information(QCoreApplication::translate("CatalogueDialogs", "A new Phone Book (") + name
                                      + QCoreApplication::translate("CatalogueDialogs", ") has been added."));
        accept();
    } else {
        reject();
    }
}

// The list and the selection come from TOpenTable; only the names and what OK does differ.
TDeleteTable::TDeleteTable(BookHost &host, QWidget *parent) : TOpenTable(host, parent)
{
    setObjectName(QStringLiteral("DeleteTable"));
    setWindowTitle(QCoreApplication::translate("CatalogueDialogs", "Delete Phone Book Table"));
}

void TDeleteTable::btnOKClick()
{
    const QString name = selectedName();
    // OK with nothing selected counts as Cancel.
    if (name.isEmpty()) {
        reject();
        return;
    }
    // The list makes way for the question. Hiding ends the dialog's exec() loop, but exec()
    // returns only after this handler has, so the accept() or reject() below still decides its
    // result.
    hide();
    if (!m_host.messages().okCancel(
            QCoreApplication::translate("CatalogueDialogs", "You are about to DELETE the ") + name
            + QCoreApplication::translate("CatalogueDialogs",
                                          " Phone Book.  Press OK if you are certain you wish to do this."))) {
        reject();
        return;
    }
    // The lists change only once both tables are gone.
    if (reportErrors(m_host.messages(), [&] { store::deletePhoneBook(m_host.PhoneDb(), name); })) {
        m_host.catalogue().deleted(name);
        m_host.messages().information(
            name + QCoreApplication::translate("CatalogueDialogs", " Phone Book has been deleted."));
        accept();
    } else {
        reject();
    }
}

// The old name is shown in a read-only box and the new one typed below it; FormShow fills the
// first and clears the second at each showing.
TRenameTable::TRenameTable(BookHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("RenameTable"));
    setWindowTitle(QCoreApplication::translate("CatalogueDialogs", "Rename Table"));
    setFixedSize(224, 202);
    auto *label1 = new QLabel(QCoreApplication::translate("CatalogueDialogs", "Old Name:"), this);
    label1->move(36, 20);
    edtOldName = new QLineEdit(this);
    edtOldName->setObjectName(QStringLiteral("edtOldName"));
    edtOldName->setGeometry(36, 34, 153, 22);
    edtOldName->setReadOnly(true);
    Describe(edtOldName, QCoreApplication::translate("CatalogueDialogs", "Old Name"),
             QCoreApplication::translate("CatalogueDialogs", "The phone book's name now"));
    label1->setBuddy(edtOldName);
    auto *label2 = new QLabel(QCoreApplication::translate("CatalogueDialogs", "New Name:"), this);
    label2->move(36, 69);
    edtNewName = nameBox(this, "edtNewName", QRect(36, 84, 149, 22),
                         QCoreApplication::translate("CatalogueDialogs", "New Name"));
    label2->setBuddy(edtNewName);
    btnOK = button(this, "btnOK", QCoreApplication::translate("CatalogueDialogs", "OK"), 19, 134);
    btnOK->setDefault(true);
    btnCancel = button(this, "btnCancel", QCoreApplication::translate("CatalogueDialogs", "Cancel"), 119, 134);
    connect(btnOK, &QPushButton::clicked, this, &TRenameTable::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TRenameTable::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FitToTexts(this);
    FormShow();
    edtNewName->setFocus();
}

// Takes whatever setOldName stored last, so that call has to come before the dialog is shown.
void TRenameTable::FormShow()
{
    edtOldName->setText(OldName);
    edtNewName->clear();
}

void TRenameTable::btnOKClick()
{
    const QString oldName = edtOldName->text();
    const QString newName = edtNewName->text();
    // An unchanged name ends the dialog before any check or database call. The comparison is
    // exact: "Work" to "work" counts as a change and goes on to the store.
    if (newName == oldName) {
        reject();
        return;
    }
    // A refused name leaves the dialog open, whereas a failed rename below closes it.
    if (!nameAccepted(m_host, edtNewName))
        return;
    if (reportErrors(m_host.messages(), [&] { store::renamePhoneBook(m_host.PhoneDb(), OldName, newName); })) {
        m_host.catalogue().renamed(oldName, newName);
        m_host.messages().information(QCoreApplication::translate("CatalogueDialogs", "Phone Book \"") + oldName
                                      + QCoreApplication::translate("CatalogueDialogs", "\" has been renamed to \"")
                                      + newName + QStringLiteral("\"."));
        accept();
    } else {
        reject();
    }
}

// Keeps a reference to the rename dialog, which has to outlive this one.
TRenameTableChoices::TRenameTableChoices(BookHost &host, TRenameTable &rename, QWidget *parent)
    : TOpenTable(host, parent), m_rename(rename)
{
    setObjectName(QStringLiteral("RenameTableChoices"));
    setWindowTitle(QCoreApplication::translate("CatalogueDialogs", "Rename Phone Book Table"));
}

void TRenameTableChoices::btnOKClick()
{
    const QString name = selectedName();
    if (name.isEmpty()) {
        reject();
        return;
    }
    hide();
    // The name must be set before exec(), as the other dialog reads it in its showEvent.
    m_rename.setOldName(name);
    // Whoever opened the list gets the outcome of the rename itself: Accepted only when the book
    // was renamed.
    done(m_rename.exec());
}
