#pragma once
// The report's preview window. It shows one produced page at a time and paints a page only
// when it comes into view, so the first page is there at once however long the report is.
// Page Setup, and printing from it, lay the pages out again for the paper chosen; printing
// paints them on the printer with progress and Cancel, the window staying responsive.
#include <QDialog>
#include <QImage>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace store {
class Messages;
}

namespace report {

class ReportLayout;
class PageView;

class TReportPreview : public QDialog {
    Q_OBJECT
public:
    enum class Fit { None, Width, WholePage };

    TReportPreview(ReportLayout &layout, QPrinter &printer, store::Messages &messages, QWidget *parent);

    int pageCount() const;
    int currentPage() const { return m_page; } // 0-based
    void showPage(int page);                   // clamped to the report's pages
    double zoom() const { return m_zoom; }
    void zoomBy(double factor);
    void fit(Fit how);
    QImage renderedPage() const; // the current page as the window paints it

    void PageSetupClick(); // asks for the paper and shows the pages made for it
    void PrintClick();     // asks which pages, prints them and closes
    // Prints pages first..last (0-based) with a progress dialog; says so when the printer
    // cannot take them. False when not every page was printed (failed or cancelled).
    bool printPages(int first, int last);
    // Lays the pages out for the printer's page layout as it is now, keeping the first line shown in view.
    void layOutForPrinter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolbar(QToolBar *bar);
    void refit();
    void updateView();

    ReportLayout &m_layout;
    QPrinter &m_printer;
    store::Messages &m_messages;
    QScrollArea *m_scroll = nullptr;
    PageView *m_view = nullptr;
    QSpinBox *m_pageNumber = nullptr;
    QLabel *m_pageTotal = nullptr;
    QAction *m_first = nullptr, *m_prior = nullptr, *m_next = nullptr, *m_last = nullptr;
    QAction *m_pageWidth = nullptr, *m_wholePage = nullptr;
    QRectF m_paper; // the sheet in 96-dpi pixels, as the printer had it when the report was laid out
    bool m_readFailed = false;
    int m_page = 0;
    double m_zoom = 1.0;
    Fit m_fit = Fit::Width;
};

} // namespace report
