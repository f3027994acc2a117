#pragma once
// The report's pages as a pure step: lines in, pages of positioned items out, in 96-dpi
// pixels. Every page repeats the title, the column headings and the rule; each line is a
// 13-pixel detail band. One paint function serves the preview and the printer.
#include "PhoneReport.h"

#include <QFont>
#include <QRectF>
#include <vector>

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

    // pageWidth and pageHeight: the printable area in 96-dpi pixels.
    ReportLayout(QString title, std::vector<ReportLine> lines, double pageWidth, double pageHeight);

    int linesPerPage() const { return m_linesPerPage; }
    int pageCount() const;
    std::vector<ReportItem> page(int index) const; // built on demand: nothing is kept per page
    const std::vector<ReportLine> &lines() const { return m_lines; }
    const QString &title() const { return m_title; }

private:
    QString m_title;
    std::vector<ReportLine> m_lines;
    double m_width;
    int m_linesPerPage;
};

QFont ReportFont(ReportItem::Kind kind);
// Paints one page; scale is device pixels per 96-dpi pixel.
void PaintReportPage(QPainter &painter, const ReportLayout &layout, int page, double scale);
// Sends pages first..last (0-based, inclusive) to the printer; false when it cannot be opened.
bool PrintReport(QPrinter &printer, const ReportLayout &layout, int first, int last);

} // namespace report
