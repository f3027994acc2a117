#pragma once
// What a phone book window and its dialogs need of the main window.
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/Messages.h"
#include "store/Schema.h"

#include <QtGlobal>

class TPhoneBook;
class TAddPhoneDlg;
class QWidget;
class QKeySequence;
class QSettings;

class BookHost {
public:
    virtual ~BookHost() = default;
    virtual store::Database &PhoneDb() = 0;
    virtual store::Catalogue &catalogue() = 0;
    virtual const store::PhoneTypeList &phoneTypes() const = 0;
    virtual store::Messages &messages() = 0;
    virtual TAddPhoneDlg *addPhoneDlg() = 0;
    virtual bool readOnly() const = 0; // nothing can be saved: the windows take no typing
    virtual void ShowBookButtons(bool show) = 0;
    virtual void ShowTagState(TPhoneBook *window) = 0;
    virtual TPhoneBook *ActivePhoneBook() const = 0;
    virtual void setActivePhoneBook(TPhoneBook *window) = 0;
    // Puts a new phone book window into the frame, shown and active.
    virtual void addBookWindow(TPhoneBook *window) = 0;
    // True for a key that is a command's shortcut and must reach the command even while an
    // edit box, which has a standard meaning for it (Shift+Insert, Shift+Delete, Ctrl+Z), has the focus.
    virtual bool isCommandKey(const QKeySequence &key) const = 0;
    // Where window places and sort orders are kept between runs; none in tests that do not ask.
    virtual QSettings *settings() const = 0;
    // A short note for the status bar (what a paste left out); hosts without one say nothing.
    virtual void showStatus(const QString &text) { Q_UNUSED(text); }
};
