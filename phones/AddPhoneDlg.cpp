/*
 * Lets the user enter a new phone number or change the one selected in the host's list. Each
 * showing refills the boxes through FormActivate, which also keeps the starting values in
 * InitialPhone. The number is checked twice, on leaving its box and again on OK, and both refusals
 * go through refuseNumber. The dialog stores nothing itself: it hands the values to the host and
 * closes once they are written or when nothing has changed. Mode and host must therefore be set
 * before it is shown.
 */
#include "AddPhoneDlg.h"

#include "PhoneFormat.h"
#include "PhoneList.h"
#include "Pictures.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>

namespace {
// Returns the widget under its own type, so that creating, naming and assigning it to a typed
// member fit in one expression.
template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

TAddPhoneDlg::TAddPhoneDlg(const store::PhoneTypeList &types, store::Messages &messages, QWidget *parent)
    : QDialog(parent), m_types(types), m_messages(messages)
{
    setObjectName(QStringLiteral("AddPhoneDlg"));
    setWindowTitle(tr("Add Phone Number"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(421, 167);

    Label1 = named(new QLabel(tr("Phone &Type:"), this), "Label1");
    Label1->move(23, 13);
    Label2 = named(new QLabel(tr("Phone &Number:"), this), "Label2");
    Label2->move(151, 13);
    Label3 = named(new QLabel(tr("E&xtension:"), this), "Label3");
    Label3->move(320, 12);
    Label4 = named(new QLabel(tr("Not&es:"), this), "Label4");
    Label4->move(26, 66);

    btnOK = named(new QPushButton(tr("&OK"), this), "btnOK");
    btnOK->setGeometry(112, 126, 77, 27);
    btnOK->setDefault(true);
    btnCancel = named(new QPushButton(tr("&Cancel"), this), "btnCancel");
    btnCancel->setGeometry(226, 126, 77, 27);

    cboPhoneTypes = named(new QComboBox(this), "cboPhoneTypes");
    cboPhoneTypes->setGeometry(23, 32, 122, 24);
    edtPhoneNumber = named(new PhoneNumberEdit(this), "edtPhoneNumber");
    edtPhoneNumber->setGeometry(152, 32, 161, 24);
    edtExtension = named(new QLineEdit(this), "edtExtension");
    edtExtension->setGeometry(320, 32, 73, 24);
    // The limits come from the table's columns, so the boxes accept no more characters than the
    // columns are declared to hold.
    const int extensionSize = store::columnSize(store::numberColumns(), QStringLiteral("Extension"));
    const int notesSize = store::columnSize(store::numberColumns(), QStringLiteral("Notes"));
    edtExtension->setMaxLength(extensionSize);
    edtNotes = named(new QLineEdit(this), "edtNotes");
    edtNotes->setGeometry(26, 85, 367, 24);
    edtNotes->setMaxLength(notesSize);
    // Each label a buddy with a mnemonic; the combo is announced by its label's name too.
    Label1->setBuddy(cboPhoneTypes);
    Label2->setBuddy(edtPhoneNumber);
    Label3->setBuddy(edtExtension);
    Label4->setBuddy(edtNotes);
    Describe(cboPhoneTypes, tr("Phone Type"));
    Describe(edtPhoneNumber, tr("Phone Number"),
             tr("Area code, then seven digits; + first for a number outside North America"));
    Describe(edtExtension, tr("Extension"), tr("At most %1 characters").arg(extensionSize));
    Describe(edtNotes, tr("Notes"), tr("At most %1 characters").arg(notesSize));

    // FormActivate starts the focus at the phone type, so Tab runs through the boxes to the notes
    // and then wraps round to OK.
    setTabOrder(btnOK, btnCancel);
    setTabOrder(btnCancel, cboPhoneTypes);
    setTabOrder(cboPhoneTypes, edtPhoneNumber);
    setTabOrder(edtPhoneNumber, edtExtension);
    setTabOrder(edtExtension, edtNotes);

    // The buttons take no focus from a click: OK then reads the number box as Enter would, and
    // Cancel abandons the changes without the box's check.
    btnOK->setFocusPolicy(Qt::TabFocus);
    btnCancel->setFocusPolicy(Qt::TabFocus);
    edtPhoneNumber->installEventFilter(this);
    // A pasted number's extension goes to its box; "x" typed after the number moves there.
    connect(edtPhoneNumber, &PhoneNumberEdit::extensionPasted, edtExtension, &QLineEdit::setText);
    // The Tab reason makes the line edit select its text, so what is typed next replaces an
    // extension already there. Moving the focus also sends the number box a FocusOut, so its check
    // applies here too.
    connect(edtPhoneNumber, &PhoneNumberEdit::extensionTyped, this,
            [this] { edtExtension->setFocus(Qt::TabFocusReason); });
    connect(edtPhoneNumber, &PhoneNumberEdit::said, this,
            [this](const QString &text) { m_messages.information(text); });
    connect(btnOK, &QPushButton::clicked, this, &TAddPhoneDlg::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TAddPhoneDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FitToTexts(this);
    FormActivate();
}

// Leaving the number box after an edit that left a required digit out, or with an
// international number the library does not know, is refused.
bool TAddPhoneDlg::eventFilter(QObject *watched, QEvent *event)
{
    // A FocusOut is let pass while the dialog is hidden, when another window is being activated,
    // and when the number was not edited.
    if (watched == edtPhoneNumber && event->type() == QEvent::FocusOut && isVisible()
        && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason && edtPhoneNumber->isModified()) {
        const QString problem = edtPhoneNumber->problem();
        if (!problem.isEmpty()) {
            QApplication::beep();
            // The focus is still changing during FocusOut, so the message and the return to the
            // box wait for the event loop. With this as context, the call is dropped if the dialog
            // is destroyed first.
            QTimer::singleShot(0, this, [this, problem] { refuseNumber(problem); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAddPhoneDlg::refuseNumber(const QString &problem)
{
    m_messages.error(problem);
    edtPhoneNumber->setFocus();
}

void TAddPhoneDlg::FormActivate()
{
    // Clears the result that an earlier showing left behind.
    setResult(0);
    // The list is filled anew at each showing; without clearing it the descriptions would pile up.
    cboPhoneTypes->clear();
    cboPhoneTypes->addItems(m_types.descriptions());
    cboPhoneTypes->setFocus();
    if (AddMode) {
        cboPhoneTypes->setCurrentIndex(cboPhoneTypes->count() > 0 ? 0 : -1);
        edtPhoneNumber->setValue(QString());
        edtExtension->clear();
        edtNotes->clear();
        // Forgets the number of an earlier change, which btnOKClick would otherwise still let
        // through as stored and unchanged.
        InitialPhone = TPhoneInfo();
        return;
    }
    const std::optional<TPhoneInfo> line = m_host ? m_host->selectedPhone() : std::nullopt;
    if (!line)
        return;
    // The EntryID of 0 stands for the entry shown, as writePhone expects.
    InitialPhone = TPhoneInfo::make(0, line->PhoneType, line->PhoneNumber, line->Extension, line->Notes);
    // The combo was filled from the same list, so a position in m_types is also a position in the
    // combo.
    cboPhoneTypes->setCurrentIndex(m_types.indexOfCode(QString::number(line->PhoneType)));
    edtPhoneNumber->setValue(line->PhoneNumber);
    edtExtension->setText(line->Extension);
    edtNotes->setText(line->Notes);
}

void TAddPhoneDlg::btnOKClick()
{
    // Without a host there is nowhere to write, so OK does nothing and the dialog stays open.
    if (!m_host)
        return;
    if (edtPhoneNumber->blank()) {
        m_messages.error(tr("Cannot leave Phone Number blank."));
        edtPhoneNumber->setFocus();
        return;
    }
    // OK by any means (a click, Alt+O, Enter) takes no incomplete number: it would be stored with
    // blanks in its required places; nor an international number the library does not know. A
    // stored number opened unchanged is let through.
    if (const QString problem = edtPhoneNumber->problem();
        !problem.isEmpty() && edtPhoneNumber->value() != InitialPhone.PhoneNumber) {
        QApplication::beep();
        refuseNumber(problem);
        return;
    }
    const int typeIndex = m_types.indexOfDescription(cboPhoneTypes->currentText());
    if (typeIndex < 0) {
        // Only a stored code that is missing from PhoneTypes gets here.
        m_messages.error(tr("Choose a Phone Type."));
        cboPhoneTypes->setFocus();
        return;
    }
    const quint8 code = m_types.types()[size_t(typeIndex)].Code;
    // Cut as it will be stored, before the comparison below: ten characters for a number without
    // "+", the column's width for one with it.
    const QString number = storedNumber(edtPhoneNumber->value());
    const QString extension = edtExtension->text().left(edtExtension->maxLength());
    const QString notes = edtNotes->text();
    // With all four values as they were at the start, the dialog closes without calling the host,
    // so no change is written for Undo to take back.
    if (code == InitialPhone.PhoneType && number == InitialPhone.PhoneNumber && extension == InitialPhone.Extension
        && notes == InitialPhone.Notes) {
        accept();
        return;
    }
    const TPhoneInfo values = TPhoneInfo::make(0, code, number, extension, notes);
    // No old values means a new row; otherwise InitialPhone tells the host which row to replace.
    // If only the extension goes from 12 to 15, InitialPhone still holds 12, as the stored row
    // does. On failure the dialog stays open with the typed values in place.
    if (!m_host->writePhone(values, AddMode ? std::nullopt : std::optional<TPhoneInfo>(InitialPhone))) {
        m_messages.information(AddMode ? tr("This Phone Number already exists for this record.")
                                       : tr("Error - Cannot find old Phone Number record to Modify."));
        edtPhoneNumber->setFocus();
        return;
    }
    accept();
}
