#include "ReportPreview.h"

#include "Log.h"
#include "ReportLayout.h"
#include "store/Messages.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPageSetupDialog>
#include <QPaintEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace report {

namespace {
constexpr int kGap = 12; // grey border around the sheet
constexpr double kMinZoom = 0.1, kMaxZoom = 5.0;

// The whole sheet of paper in 96-dpi pixels.
QRectF Sheet(const QPageLayout &paper)
{
    const QRectF mm = paper.fullRect(QPageLayout::Millimeter);
    return QRectF(0, 0, mm.width() * 96 / 25.4, mm.height() * 96 / 25.4);
}
} // namespace

// The sheet of the current page. Its picture is painted on first show and kept until the
// page or the zoom changes, so scrolling only copies pixels.
class PageView : public QWidget {
public:
    PageView(const ReportLayout &layout, QWidget *parent) : QWidget(parent), m_layout(layout)
    {
        setObjectName(QStringLiteral("PageView"));
    }

    void setSheet(const QRectF &paper, const QRectF &area)
    {
        m_paper = paper;
        m_area = area;
        m_image = QImage();
    }

    // Says why a page could not be read, once; the page then stays blank.
    std::function<void(const QString &)> readFailed;

    void set(int page, double zoom)
    {
        m_pageIndex = page;
        m_zoom = zoom;
        setFixedSize(sheetSize() + QSize(2 * kGap, 2 * kGap));
        update();
    }

    const QImage &image()
    {
        const qreal dpr = devicePixelRatioF();
        if (m_image.isNull() || m_imagePage != m_pageIndex || m_imageZoom != m_zoom || m_image.devicePixelRatio() != dpr) {
            const QSize size = sheetSize();
            m_image = QImage(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))),
                             QImage::Format_RGB32);
            m_image.setDevicePixelRatio(dpr);
            m_image.fill(Qt::white);
            QPainter painter(&m_image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            // Only the printable area reaches paper, so only it is shown.
            const QRectF area(m_area.topLeft() * m_zoom, m_area.size() * m_zoom);
            painter.setClipRect(area);
            painter.translate(area.topLeft());
            try {
                PaintReportPage(painter, m_layout, m_pageIndex, m_zoom);
            } catch (const std::exception &e) {
                store::logCause(lcReport(), QStringLiteral("A page of the report could not be shown"), e);
                // Not thrown through the paint event: the message comes once the painting is done.
                if (readFailed)
                    readFailed(QString::fromStdString(e.what()));
            }
            m_imagePage = m_pageIndex;
            m_imageZoom = m_zoom;
        }
        return m_image;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().dark());
        const QRect sheet(QPoint(kGap, kGap), sheetSize());
        painter.fillRect(sheet.translated(3, 3), palette().shadow());
        painter.drawImage(sheet.topLeft(), image());
    }

private:
    QSize sheetSize() const
    {
        return QSize(std::max(1, int(std::lround(m_paper.width() * m_zoom))),
                     std::max(1, int(std::lround(m_paper.height() * m_zoom))));
    }

    const ReportLayout &m_layout;
    QRectF m_paper, m_area; // 96-dpi pixels; the area is relative to the paper's corner
    int m_pageIndex = 0;
    double m_zoom = 1.0;
    QImage m_image;
    int m_imagePage = -1;
    double m_imageZoom = 0;
};

TReportPreview::TReportPreview(ReportLayout &layout, QPrinter &printer, store::Messages &messages, QWidget *parent)
    : QDialog(parent), m_layout(layout), m_printer(printer), m_messages(messages)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(tr("Print Phone Book"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    const QPageLayout paper = printer.pageLayout();
    m_paper = Sheet(paper);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("PreviewBar"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PreviewArea"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_view = new PageView(layout, m_scroll);
    m_view->setSheet(m_paper, PrintableArea(paper));
    m_view->readFailed = [this](const QString &text) {
        if (m_readFailed)
            return;
        m_readFailed = true;
        QMetaObject::invokeMethod(this, [this, text] { m_messages.error(text); }, Qt::QueuedConnection);
    };
    m_scroll->setWidget(m_view);
    m_scroll->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    buildToolbar(bar);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(m_scroll, 1);

    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        // As wide as a page, or as the toolbar when a larger font or a translation makes it wider.
        const int wanted = std::max(int(m_paper.width()) + 2 * kGap + 60, bar->sizeHint().width());
        resize(std::min(free.width() * 9 / 10, wanted), free.height() * 9 / 10);
    }
    m_scroll->setFocus();
    fit(Fit::Width);
    showPage(0);
}

void TReportPreview::buildToolbar(QToolBar *bar)
{
    auto add = [&](const char *name, const QString &caption, const QKeySequence &key, auto slot) {
        QAction *a = bar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setToolTip(key.isEmpty() ? caption : QStringLiteral("%1 (%2)").arg(caption, key.toString(QKeySequence::NativeText)));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_first = add("FirstPage", tr("First"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showPage(0); });
    m_prior = add("PriorPage", tr("Previous"), QKeySequence(Qt::Key_PageUp), [this] { showPage(m_page - 1); });
    m_pageNumber = new QSpinBox(bar);
    m_pageNumber->setObjectName(QStringLiteral("PageNumber"));
    m_pageNumber->setRange(1, pageCount());
    m_pageNumber->setAccelerated(true);
    m_pageNumber->setToolTip(tr("Page shown"));
    m_pageNumber->setAccessibleName(tr("Page shown"));
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int n) { showPage(n - 1); });
    bar->addWidget(m_pageNumber);
    m_pageTotal = new QLabel(tr(" of %1 ").arg(pageCount()), bar);
    m_pageTotal->setObjectName(QStringLiteral("PageTotal"));
    bar->addWidget(m_pageTotal);
    m_next = add("NextPage", tr("Next"), QKeySequence(Qt::Key_PageDown), [this] { showPage(m_page + 1); });
    m_last = add("LastPage", tr("Last"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] { showPage(pageCount() - 1); });
    bar->addSeparator();
    add("ZoomIn", tr("Zoom In"), QKeySequence::ZoomIn, [this] { zoomBy(1.25); });
    add("ZoomOut", tr("Zoom Out"), QKeySequence::ZoomOut, [this] { zoomBy(0.8); });
    m_pageWidth = add("PageWidth", tr("Page Width"), QKeySequence(), [this] { fit(Fit::Width); });
    m_wholePage = add("WholePage", tr("Whole Page"), QKeySequence(), [this] { fit(Fit::WholePage); });
    m_pageWidth->setCheckable(true);
    m_wholePage->setCheckable(true);
    bar->addSeparator();
    add("PageSetup", tr("Page Setup..."), QKeySequence(), [this] { PageSetupClick(); });
    add("Print", tr("Print..."), QKeySequence::Print, [this] { PrintClick(); });
    add("ClosePreview", tr("Close"), QKeySequence(), [this] { reject(); });
}

int TReportPreview::pageCount() const { return m_layout.pageCount(); }

void TReportPreview::showPage(int page)
{
    m_page = std::clamp(page, 0, pageCount() - 1);
    {
        const QSignalBlocker quiet(m_pageNumber);
        m_pageNumber->setValue(m_page + 1);
    }
    m_first->setEnabled(m_page > 0);
    m_prior->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < pageCount());
    m_last->setEnabled(m_page + 1 < pageCount());
    updateView();
}

void TReportPreview::zoomBy(double factor)
{
    m_fit = Fit::None;
    m_zoom = std::clamp(m_zoom * factor, kMinZoom, kMaxZoom);
    updateView();
}

void TReportPreview::fit(Fit how)
{
    m_fit = how;
    refit();
    updateView();
}

// Fits the sheet to the space the scroll area has; a vertical scroll bar is allowed for when
// fitting the width, so that showing it does not make the sheet wider than the window.
void TReportPreview::refit()
{
    QSize room = m_scroll->size() - QSize(2 * m_scroll->frameWidth(), 2 * m_scroll->frameWidth());
    if (m_fit == Fit::Width) {
        room.rwidth() -= m_scroll->verticalScrollBar()->sizeHint().width();
        m_zoom = (room.width() - 2.0 * kGap - 3) / m_paper.width();
    } else if (m_fit == Fit::WholePage) {
        m_zoom = std::min((room.width() - 2.0 * kGap - 3) / m_paper.width(), (room.height() - 2.0 * kGap - 3) / m_paper.height());
    }
    m_zoom = std::clamp(m_zoom, kMinZoom, kMaxZoom);
}

void TReportPreview::updateView()
{
    m_pageWidth->setChecked(m_fit == Fit::Width);
    m_wholePage->setChecked(m_fit == Fit::WholePage);
    m_view->set(m_page, m_zoom);
}

QImage TReportPreview::renderedPage() const { return m_view->image(); }

bool TReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_scroll->viewport() && m_fit != Fit::None) {
        const double before = m_zoom;
        refit();
        if (m_zoom != before)
            updateView();
    } else if (event->type() == QEvent::Wheel && !(static_cast<QWheelEvent *>(event)->modifiers() & Qt::ControlModifier)) {
        // Scrolling on past the end of a page goes on to the next one, as in a continuous view.
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        QScrollBar *bar = m_scroll->verticalScrollBar();
        if (delta < 0 && bar->value() == bar->maximum() && m_page + 1 < pageCount()) {
            showPage(m_page + 1);
            bar->setValue(bar->minimum());
            return true;
        }
        if (delta > 0 && bar->value() == bar->minimum() && m_page > 0) {
            showPage(m_page - 1);
            bar->setValue(bar->maximum());
            return true;
        }
    } else if (event->type() == QEvent::Wheel) {
        zoomBy(static_cast<QWheelEvent *>(event)->angleDelta().y() > 0 ? 1.25 : 0.8);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TReportPreview::layOutForPrinter()
{
    const QPageLayout paper = m_printer.pageLayout();
    const QRectF area = PrintableArea(paper);
    const int firstLine = m_page * m_layout.linesPerPage();
    m_layout.setPageArea(area.width(), area.height());
    m_paper = Sheet(paper);
    m_view->setSheet(m_paper, area);
    {
        const QSignalBlocker quiet(m_pageNumber);
        m_pageNumber->setRange(1, pageCount());
    }
    m_pageTotal->setText(tr(" of %1 ").arg(pageCount()));
    refit();
    showPage(firstLine / m_layout.linesPerPage());
}

void TReportPreview::PageSetupClick()
{
    QPageSetupDialog dialog(&m_printer, this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    activateWindow(); // its keys work at once, not only once a window manager hands the focus back
    if (accepted)
        layOutForPrinter();
}

void TReportPreview::PrintClick()
{
    QPrintDialog dialog(&m_printer, this);
    // The paper may be changed in the dialog, and the pages are counted again for it afterwards:
    // a range may reach as far as any paper's pages could (a page holds one line at least).
    dialog.setMinMax(1, std::max(pageCount(), m_layout.lineCount()));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog may have changed the paper or its orientation: page breaks are made for the
    // paper printed on. A page range then counts the pages of that paper; the current page is
    // the one that holds the first line shown.
    layOutForPrinter();
    int first = 0, last = pageCount() - 1;
    if (m_printer.printRange() == QPrinter::PageRange) {
        first = std::clamp(m_printer.fromPage() - 1, 0, last);
        last = std::clamp(m_printer.toPage() - 1, first, last);
    } else if (m_printer.printRange() == QPrinter::CurrentPage) {
        first = last = m_page;
    }
    if (printPages(first, last))
        accept();
}

bool TReportPreview::printPages(int first, int last)
{
    const int pages = int(PrintSequence(m_printer, first, last).size());
    QProgressDialog progress(tr("Printing the phone book..."), tr("Cancel"), 0, pages, this);
    progress.setObjectName(QStringLiteral("PrintProgress"));
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    bool printed = false;
    QString failure = tr("The report could not be printed: the printer or its output file cannot be opened.");
    try {
        printed = PrintReport(m_printer, m_layout, first, last, [&](int done) {
            progress.setLabelText(tr("Printing page %1 of %2...").arg(done).arg(pages));
            progress.setValue(done);
            // The window goes on answering between pages (the progress dialog keeps it from other commands).
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    } catch (const std::exception &e) {
        store::logCause(lcReport(), QStringLiteral("The report could not be printed"), e);
        failure = QString::fromStdString(e.what());
    }
    const bool cancelled = progress.wasCanceled();
    progress.close();
    if (!printed && !cancelled)
        m_messages.error(failure);
    return printed;
}

} // namespace report
