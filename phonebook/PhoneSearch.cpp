/*
 * Moves the active phone book window while the user types. Showing the dialog copies that window's
 * order and marks its entry, key releases then look up the text, and the sort buttons reorder the
 * window. The host is asked for the window at each step, and without one the step does nothing. OK
 * only closes, leaving the window where the search brought it, while Cancel first returns to the
 * mark.
 */
#include "PhoneSearch.h"

#include "PhoneBook.h"
#include "phones/Pictures.h"

#include <QEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TPhoneSearch::TPhoneSearch(BookHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("PhoneSearch"));
    setWindowTitle(tr("Ondrevo Search"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *searchLabel = new QLabel(tr("&Search For:"), this);
    row->addWidget(searchLabel);
    edtSearch = new QLineEdit(this);
    searchLabel->setBuddy(edtSearch);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    Describe(edtSearch, tr("Search For"), tr("The first letters of the sort order's first field"));
    row->addWidget(edtSearch);
    layout->addLayout(row);
    rgSort = new QGroupBox(tr("Search and Sort Phone Book by:"), this);
    rgSort->setObjectName(QStringLiteral("rgSort"));
    auto *radios = new QVBoxLayout(rgSort);
    const QString captions[3] = {tr("Last/First Name/Company"), tr("First/Last Name/Company"),
                                 tr("Company/Last/First Name")};
    for (int i = 0; i < 3; ++i) {
        rbItems[i] = new QRadioButton(captions[i], rgSort);
        rbItems[i]->setObjectName(QStringLiteral("rbItems%1").arg(i));
        radios->addWidget(rbItems[i]);
        // clicked comes from the user or click(), not from setChecked(), so FormShow can match the
        // buttons to the window's order without reordering it.
        connect(rbItems[i], &QRadioButton::clicked, this, [this] {
            reportErrors(m_host.messages(), [this] { rgSortClick(); });
        });
    }
    rbItems[0]->setChecked(true);
    layout->addWidget(rgSort);
    auto *buttons = new QHBoxLayout;
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    setTabOrder(edtSearch, btnOK);
    setTabOrder(btnOK, btnCancel);
    setTabOrder(btnCancel, rbItems[0]);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        reportErrors(m_host.messages(), [this] { btnCancelClick(); });
        reject();
    });
    edtSearch->installEventFilter(this);
}

int TPhoneSearch::sortItem() const
{
    for (int i = 0; i < 3; ++i)
        if (rbItems[i]->isChecked())
            return i;
    return 0;
}

// item indexes rbItems, so it must be 0 to 2. The buttons share a parent and exclude one another,
// so checking one clears the others.
void TPhoneSearch::setSortItem(int item) { rbItems[item]->setChecked(true); }

void TPhoneSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    reportErrors(m_host.messages(), [this] { FormShow(); });
}

void TPhoneSearch::FormShow()
{
    TPhoneBook *book = m_host.ActivePhoneBook();
    if (!book)
        return;
    // The numbering is the one rgSortClick uses: an order of "FirstName" gives 1, and whatever is
    // neither "LastName" nor "FirstName" gives 2.
    setSortItem(book->order() == QLatin1String("LastName") ? 0 : book->order() == QLatin1String("FirstName") ? 1 : 2);
    // Taken before a search can move the window. With no entry shown the mark is invalid, and
    // Cancel then leaves the window alone.
    SearchBookmark = book->shownMark();
    // A key pressed during an earlier showing leaves this true, so it is reset each time.
    m_keyDown = false;
    edtSearch->clear();
    edtSearch->setFocus();
}

void TPhoneSearch::rgSortClick()
{
    TPhoneBook *book = m_host.ActivePhoneBook();
    if (!book)
        return;
    switch (sortItem()) {
    case 0:
        book->LastNameIndexClick();
        break;
    case 1:
        book->FirstNameIndexClick();
        break;
    default:
        book->CompanyIndexClick();
        break;
    }
}

void TPhoneSearch::edtSearchKeyUp()
{
    TPhoneBook *book = m_host.ActivePhoneBook();
    if (!book)
        return;
    book->showFirstFrom(edtSearch->text());
}

void TPhoneSearch::btnCancelClick()
{
    TPhoneBook *book = m_host.ActivePhoneBook();
    if (!book || !SearchBookmark.isValid())
        return;
    book->showMark(SearchBookmark);
}

void TPhoneSearch::keyPressEvent(QKeyEvent *event)
{
    // Esc works as the Cancel button, going back to the entry shown when the dialog opened.
    if (event->key() == Qt::Key_Escape) {
        // Returning here keeps QDialog from handling Esc itself, which would close the dialog
        // without going back to the mark.
        btnCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TPhoneSearch::eventFilter(QObject *watched, QEvent *event)
{
    // Only a key pressed in the box searches: not the release of the key that opened the dialog
    // (Ctrl+F), nor of the one that closed it (Esc, Enter).
    if (watched == edtSearch && event->type() == QEvent::KeyPress)
        m_keyDown = true;
    // The box took in the character on the press, so by the release its text is up to date.
    if (watched == edtSearch && event->type() == QEvent::KeyRelease && isVisible() && m_keyDown)
        reportErrors(m_host.messages(), [this] { edtSearchKeyUp(); });
    return QDialog::eventFilter(watched, event);
}
