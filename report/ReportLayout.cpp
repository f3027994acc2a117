/*
 * Turns the report's lines into pages of positioned items, and paints those pages on the preview
 * or the printer. The work tables are filled first, then the lines are counted, and a page's lines
 * are read when that page is asked for. Items are placed in unscaled report pixels; the fit to
 * narrow paper and the device's resolution come in as one painter scale. Printing works out the
 * page sequence, paints it page by page and, for file output, puts the finished file in the
 * target's place last.
 */
#include "ReportLayout.h"
#include "ReportTables.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>

namespace report {

namespace {
// Positions in report pixels. A null heading leaves the column without one, while its detail text
// is still drawn. The heading is kept as source text and translated when a page is built, under
// the same "ReportLayout" context it is marked with here.
struct Column {
    int left, headingWidth, detailWidth;
    const char *heading;
};
// Name, Address, City, ST, Zip Code, type (no heading), Phone Number, Comment.
const Column kColumns[] = {{0, 145, 145, QT_TRANSLATE_NOOP("ReportLayout", "Name")},
                           {145, 144, 144, QT_TRANSLATE_NOOP("ReportLayout", "Address")},
                           {288, 97, 97, QT_TRANSLATE_NOOP("ReportLayout", "City")},
                           {384, 21, 21, QT_TRANSLATE_NOOP("ReportLayout", "ST")},
                           {404, 73, 69, QT_TRANSLATE_NOOP("ReportLayout", "Zip Code")},
                           {476, 0, 17, nullptr},
                           {496, 101, 101, QT_TRANSLATE_NOOP("ReportLayout", "Phone Number")},
                           {596, 222, 221, QT_TRANSLATE_NOOP("ReportLayout", "Comment")}};
} // namespace

ReportLayout::ReportLayout(QString title, std::unique_ptr<ReportLines> lines, double pageWidth, double pageHeight)
    : m_title(std::move(title)), m_lines(std::move(lines))
{
    setPageArea(pageWidth, pageHeight);
}

ReportLayout::ReportLayout(QString title, std::vector<ReportLine> lines, double pageWidth, double pageHeight)
    : ReportLayout(std::move(title), std::make_unique<ReportLineVector>(std::move(lines)), pageWidth, pageHeight)
{
}

// Paper 409 wide and 1000 high gives a fit of 0.5, so the layout works on 818 by 2000 and holds
// (2000 - 65) / 13 = 148 lines. Page numbers from before this call may then stand for other lines.
void ReportLayout::setPageArea(double pageWidth, double pageHeight)
{
    // One scale for both directions keeps the bands' proportions; the page then holds more lines.
    m_fit = pageWidth > 0 && pageWidth < kReportWidth ? pageWidth / kReportWidth : 1.0;
    m_width = pageWidth / m_fit;
    // The part of a band left over at the bottom is dropped. At least one line is kept even on
    // tiny paper, because pageCount() divides by this.
    m_linesPerPage = std::max(1, int((pageHeight / m_fit - kHeaderHeight) / kDetailBand));
}

int ReportLayout::pageCount() const
{
    // Rounds up: with 71 lines to a page, 72 lines make two pages. A report without lines still
    // has one page, with the title and headings.
    return std::max(1, (lineCount() + m_linesPerPage - 1) / m_linesPerPage);
}

std::vector<ReportItem> ReportLayout::page(int index) const
{
    std::vector<ReportItem> items;
    items.push_back({ReportItem::Title, QRectF(0, 8, m_width, 22), m_title, Qt::AlignHCenter | Qt::AlignVCenter});
    for (const Column &c : kColumns)
        if (c.heading)
            items.push_back({ReportItem::Heading, QRectF(c.left, kTitleBand + 6, c.headingWidth, 14),
                             QCoreApplication::translate("ReportLayout", c.heading),
                             Qt::AlignHCenter | Qt::AlignVCenter});
    // A line 2 pixels thick across the middle of its band's shape (4..814, 5 high at top 2).
    items.push_back({ReportItem::Rule, QRectF(4, kTitleBand + kHeadingBand + 3, 810, 2), QString()});
    // The last page may get fewer lines than asked for, so the loop goes by what was returned. An
    // exception from the read passes through to whoever paints the page.
    const std::vector<ReportLine> lines = m_lines->read(index * m_linesPerPage, m_linesPerPage);
    for (size_t i = 0; i < lines.size(); ++i) {
        const ReportLine &l = lines[i];
        // The first row starts at 65 - 1 = 64 and the next at 77; each box is 14 high, so it
        // shares one pixel with the row below.
        const double top = kHeaderHeight + double(i) * kDetailBand - 1;
        // Same order as kColumns, since both are indexed by c.
        const QString texts[] = {l.name, l.address, l.city, l.state, l.zip, l.phoneType, l.phoneNumber, l.comment};
        for (size_t c = 0; c < std::size(kColumns); ++c)
            items.push_back({ReportItem::Detail, QRectF(kColumns[c].left, top, kColumns[c].detailWidth, 14), texts[c]});
    }
    return items;
}

std::unique_ptr<ReportLayout> BookReport(store::Database &db, const store::PhoneTypeList &types,
                                         const QString &bookName, const QPageLayout &pageLayout)
{
    // Must come before ReportTableLines, which counts the lines as it is constructed.
    FillReportTables(db, bookName);
    auto lines = std::make_unique<ReportTableLines>(db, types, bookName);
    // A copy, because title() refers into the object that is moved away below.
    const QString title = lines->title();
    const QRectF area = PrintableArea(pageLayout);
    return std::make_unique<ReportLayout>(title, std::move(lines), area.width(), area.height());
}

QRectF PrintableArea(const QPageLayout &pageLayout)
{
    const QRectF mm = pageLayout.paintRect(QPageLayout::Millimeter);
    // 96 pixels to an inch of 25.4 mm: a 25.4 mm margin becomes 96 pixels.
    const double px = 96 / 25.4;
    return QRectF(mm.left() * px, mm.top() * px, mm.width() * px, mm.height() * px);
}

QFont ReportFont(ReportItem::Kind kind)
{
    // Arial (or its metric twin) for what it has; the fonts after it give the scripts it lacks,
    // and the system's own fallback the rest. An outline emoji font comes before the colour one
    // the system prefers: a colour font has no outlines, and its glyphs print blank in a PDF.
    QFont font;
    // Sizes below are in pixels, like the bands, so the painter's scale alone enlarges them. Point
    // sizes would also follow the device's resolution and outgrow their rows.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("Symbola")});
    font.setStyleHint(QFont::SansSerif);
    switch (kind) {
    case ReportItem::Title:
        font.setPixelSize(19);
        font.setBold(true);
        break;
    case ReportItem::Heading:
        font.setPixelSize(11);
        font.setBold(true);
        break;
    default:
        font.setPixelSize(11);
        break;
    }
    return font;
}

void PaintReportPage(QPainter &painter, const ReportLayout &layout, int page, double scale)
{
    painter.save();
    painter.scale(scale * layout.fit(), scale * layout.fit());
    // Indexed by item.kind, so the order must follow ReportItem::Kind. Rule has no entry and has
    // to be handled before the lookup.
    const QFont fonts[] = {ReportFont(ReportItem::Title), ReportFont(ReportItem::Heading),
                           ReportFont(ReportItem::Detail)};
    for (const ReportItem &item : layout.page(page)) {
        if (item.kind == ReportItem::Rule) {
            painter.fillRect(item.rect, Qt::black);
            continue;
        }
        if (item.text.isEmpty())
            continue;
        painter.setPen(Qt::black);
        painter.setFont(fonts[item.kind]);
        // Single-line drawing turns line breaks into spaces, and text wider than its box is
        // clipped at the edge.
        painter.drawText(item.rect, int(item.alignment) | Qt::TextSingleLine, item.text);
    }
    painter.restore();
}

std::vector<int> PrintSequence(const QPrinter &printer, int first, int last)
{
    std::vector<int> pages;
    if (last < first)
        return pages;
    std::vector<int> set;
    for (int page = first; page <= last; ++page)
        set.push_back(page);
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(set.begin(), set.end());
    // One copy here when the printer multiplies them itself; otherwise they would be multiplied
    // twice.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    // Pages 0 to 2 in two copies give 0 1 2 0 1 2 collated and 0 0 1 1 2 2 otherwise.
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            pages.insert(pages.end(), set.begin(), set.end());
    } else {
        for (const int page : set)
            pages.insert(pages.end(), size_t(copies), page);
    }
    return pages;
}

namespace {
bool PrintPages(QPrinter &printer, const ReportLayout &layout, int first, int last,
                const std::function<bool(int)> &pagePrinted)
{
    const std::vector<int> sequence = PrintSequence(printer, first, last);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double scale = printer.resolution() / 96.0;
    bool whole = true;
    try {
        for (size_t i = 0; i < sequence.size() && whole; ++i) {
            // Beginning the painter already opens the first page, so a new one is asked for from
            // the second on.
            if (i > 0 && !printer.newPage())
                whole = false;
            else
                PaintReportPage(painter, layout, sequence[i], scale);
            // Gets the number of sheets done, not the page index. Answering false after the last
            // page also counts as stopped.
            if (whole && pagePrinted && !pagePrinted(int(i) + 1))
                whole = false;
        }
    } catch (...) {
        // Aborted before the painter ends, since ending it would finish the job.
        printer.abort();
        painter.end();
        throw;
    }
    if (!whole)
        printer.abort(); // a printer that can still drop the job drops it
    // end() stands first so that it runs for a stopped job too.
    return painter.end() && whole;
}
} // namespace

bool PrintReport(QPrinter &printer, const ReportLayout &layout, int first, int last,
                 const std::function<bool(int)> &pagePrinted)
{
    const QString target = printer.outputFileName();
    if (target.isEmpty())
        return PrintPages(printer, layout, first, last, pagePrinted);

    // A unique name beside the target, on the same file system so that the rename is atomic.
    const QFileInfo info(target);
    // The .pdf ending makes QPrinter write PDF under the temporary name as well.
    QTemporaryFile reserve(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX.pdf"));
    if (!reserve.open())
        return false;
    const QString part = reserve.fileName();
    reserve.close();
    QFile::remove(part); // the printer makes it again, with the permissions of any new file
    printer.setOutputFileName(part);
    bool printed = false;
    try {
        printed = PrintPages(printer, layout, first, last, pagePrinted);
    } catch (...) {
        printer.setOutputFileName(target);
        QFile::remove(part);
        throw;
    }
    // The caller's printer gets its own file name back on success, failure and exception alike, so
    // it can be used for another run.
    printer.setOutputFileName(target);
    std::error_code error;
    if (printed)
        std::filesystem::rename(std::filesystem::path(QFile::encodeName(part).toStdString()),
                                std::filesystem::path(QFile::encodeName(info.absoluteFilePath()).toStdString()), error);
    // The target is untouched until the rename, so a file already there survives a failed or
    // cancelled run.
    if (!printed || error) {
        QFile::remove(part);
        return false;
    }
    reserve.setAutoRemove(false); // its name now belongs to the printed file
    return true;
}

} // namespace report
