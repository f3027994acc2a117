#include "BoxMessages.h"

#include "store/Summary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString kTitle = QStringLiteral("Ondrevo");

// A message box grows with its text; a longer text is shown where it can be scrolled, so that no
// box is ever taller than the screen (a value of a megabyte would make one 32,767 pixels tall).
constexpr qsizetype kBoxCharacters = 2000;
constexpr qsizetype kBoxLines = 25;

bool fitsABox(const QString &text)
{
    return text.size() <= kBoxCharacters && text.count(QLatin1Char('\n')) < kBoxLines;
}

// Laying out a line of a megabyte takes minutes, and nobody reads it: such a line is shown by its
// first characters and its length, and a text of more lines than anyone scrolls through ends with
// how many more there are.
constexpr qsizetype kLongestLine = 2000;
constexpr qsizetype kMostLines = 20000;

QString shownText(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList shown;
    for (qsizetype i = 0; i < lines.size() && i < kMostLines; ++i)
        shown << (lines.at(i).size() > kLongestLine ? store::shownValue(lines.at(i), kLongestLine) : lines.at(i));
    if (lines.size() > kMostLines)
        shown << QCoreApplication::translate("BoxMessages", "... and %1 more lines").arg(lines.size() - kMostLines);
    return shown.join(QLatin1Char('\n'));
}

QMessageBox::StandardButton scrolled(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SummaryDialog"));
    dialog.setWindowTitle(kTitle);
    dialog.setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(&dialog);
    auto *row = new QHBoxLayout;
    layout->addLayout(row, 1);
    if (icon != QMessageBox::NoIcon) {
        auto *picture = new QLabel(&dialog);
        const QStyle::StandardPixmap kind = icon == QMessageBox::Critical ? QStyle::SP_MessageBoxCritical
            : icon == QMessageBox::Warning                                ? QStyle::SP_MessageBoxWarning
            : icon == QMessageBox::Question                               ? QStyle::SP_MessageBoxQuestion
                                                                          : QStyle::SP_MessageBoxInformation;
        const int size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
        picture->setPixmap(dialog.style()->standardIcon(kind, nullptr, &dialog).pixmap(size, size));
        picture->setAlignment(Qt::AlignTop);
        row->addWidget(picture);
    }
    // Plain text: a name or a value in it is never read as markup.
    auto *view = new QPlainTextEdit(&dialog);
    view->setObjectName(QStringLiteral("summaryText"));
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setTabChangesFocus(true);
    view->setPlainText(shownText(text));
    row->addWidget(view, 1);
    // The standard buttons of both classes carry the same values.
    auto *box = new QDialogButtonBox(QDialogButtonBox::StandardButtons(int(buttons)), &dialog);
    layout->addWidget(box);
    QObject::connect(box, &QDialogButtonBox::clicked, &dialog,
                     [&dialog, box](QAbstractButton *button) { dialog.done(int(box->standardButton(button))); });
    if (QPushButton *chosen = box->button(QDialogButtonBox::StandardButton(int(defaultButton)))) {
        chosen->setDefault(true);
        chosen->setFocus(Qt::OtherFocusReason);
    }
    // As large as the text asks, within two thirds of the screen; the user may make it larger.
    const QScreen *screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QFontMetrics metrics(view->font());
    const qsizetype lines = std::clamp<qsizetype>(text.count(QLatin1Char('\n')) + 2, 6, 60);
    dialog.resize(std::min(room.width() * 2 / 3, metrics.averageCharWidth() * 90),
                  std::min(room.height() * 2 / 3, int(lines) * metrics.lineSpacing() + 100));
    dialog.setMaximumSize(room.size());
    return QMessageBox::StandardButton(dialog.exec()); // NoButton when closed by Escape
}

QMessageBox::StandardButton ask(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    if (!fitsABox(text))
        return scrolled(parent, icon, text, buttons, defaultButton);
    QMessageBox box(icon, kTitle, text, buttons, parent);
    box.setTextFormat(Qt::PlainText); // texts are shown as typed: a name is never read as markup
    box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}
} // namespace

void BoxMessages::closed() const
{
    if (m_afterClose && !QApplication::activeModalWidget())
        m_afterClose();
}

void BoxMessages::information(const QString &text)
{
    ask(m_parent, QMessageBox::NoIcon, text, QMessageBox::Ok, QMessageBox::Ok);
    closed();
}

void BoxMessages::error(const QString &text)
{
    ask(m_parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
    closed();
}

bool BoxMessages::yesNo(const QString &text)
{
    const bool yes = ask(m_parent, QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
    closed();
    return yes;
}

bool BoxMessages::okCancel(const QString &text)
{
    const bool ok =
        ask(m_parent, QMessageBox::Warning, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Ok;
    closed();
    return ok;
}

void BoxMessages::summary(const QString &text)
{
    scrolled(m_parent, QMessageBox::NoIcon, text, QMessageBox::Ok, QMessageBox::Ok);
    closed();
}
