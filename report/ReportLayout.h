#pragma once
// The report's pages as a pure step: lines in, pages of positioned items out, in 96-dpi
// pixels. Every page repeats the title, the column headings and the rule; each line is a
// 13-pixel detail band. A paper narrower than the bands gets the whole page drawn smaller,
// never cut. One paint function serves the preview and the printer.
#include "PhoneReport.h"

#include <QFont>
#include <QRectF>
#include <functional>
#include <memory>
#include <vector>

class QPageLayout;
class QPainter;
class QPrinter;

namespace report {

struct ReportItem {
    enum Kind { Title, Heading, Detail, Rule };
    Kind kind;
    QRectF rect;
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

class ReportLayout {
public:
    static constexpr int kTitleBand = 37, kHeadingBand = 20, kRuleBand = 8, kDetailBand = 13;
    static constexpr int kHeaderHeight = kTitleBand + kHeadingBand + kRuleBand;
    static constexpr int kReportWidth = 818; // the right edge of the Comment column

    // pageWidth and pageHeight: the printable area in 96-dpi pixels.
    ReportLayout(QString title, std::unique_ptr<ReportLines> lines, double pageWidth, double pageHeight);
    ReportLayout(QString title, std::vector<ReportLine> lines, double pageWidth, double pageHeight);

    // Lays the pages out again for another printable area (another paper or orientation).
    void setPageArea(double pageWidth, double pageHeight);
    // Paper pixels per report pixel: 1, or less when the bands are wider than the paper.
    double fit() const { return m_fit; }
    int linesPerPage() const { return m_linesPerPage; }
    int lineCount() const { return m_lines->count(); }
    int pageCount() const;
    std::vector<ReportItem> page(int index) const; // built on demand: nothing is kept per page
    std::vector<ReportLine> lines(int first, int n) const { return m_lines->read(first, n); }
    const QString &title() const { return m_title; }

private:
    QString m_title;
    std::unique_ptr<ReportLines> m_lines;
    double m_width = 0, m_fit = 1;
    int m_linesPerPage = 1;
};

// The printable area of a page layout, in 96-dpi pixels, relative to the paper's corner.
QRectF PrintableArea(const QPageLayout &pageLayout);
// The report of a phone book as stored, laid out for the page: the work tables are filled now
// and the lines are counted; they are read a page at a time while the report is shown.
std::unique_ptr<ReportLayout> BookReport(store::Database &db, const store::PhoneTypeList &types,
                                         const QString &bookName, const QPageLayout &pageLayout);
QFont ReportFont(ReportItem::Kind kind);
// Paints one page; scale is device pixels per 96-dpi pixel of paper.
void PaintReportPage(QPainter &painter, const ReportLayout &layout, int page, double scale);
// The pages to paint, in order, for pages first..last (0-based, inclusive) and the printer's
// page order and copies: last page first when it is reversed; and each page as often as copies
// are asked for, whole sets in turn when they are collated, unless the printer makes the copies
// itself (a print queue does; a PDF file does not).
std::vector<int> PrintSequence(const QPrinter &printer, int first, int last);
// Sends pages first..last (0-based, inclusive) to the printer, in the order and as many times
// as PrintSequence says; false when it cannot be opened
// or printing stopped. pagePrinted runs after each page with the number of pages done, and
// stops the printing by answering false. Output to a file goes to a new file beside it that
// replaces it once every page is there, so a stopped or failed run leaves no part behind.
bool PrintReport(QPrinter &printer, const ReportLayout &layout, int first, int last,
                 const std::function<bool(int done)> &pagePrinted = {});

} // namespace report
