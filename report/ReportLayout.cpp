#include "ReportLayout.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace report {

namespace {
struct Column {
    int left, headingWidth, detailWidth;
    const char *heading;
};
// Name, Address, City, ST, Zip Code, type (no heading), Phone Number, Comment.
const Column kColumns[] = {{0, 145, 145, "Name"},     {145, 144, 144, "Address"},   {288, 97, 97, "City"},
                           {384, 21, 21, "ST"},       {404, 73, 69, "Zip Code"},    {476, 0, 17, nullptr},
                           {496, 101, 101, "Phone Number"}, {596, 222, 221, "Comment"}};
} // namespace

ReportLayout::ReportLayout(QString title, std::vector<ReportLine> lines, double pageWidth, double pageHeight)
    : m_title(std::move(title)), m_lines(std::move(lines)), m_width(pageWidth)
{
    m_linesPerPage = std::max(1, int((pageHeight - kHeaderHeight) / kDetailBand));
}

int ReportLayout::pageCount() const
{
    return std::max(1, int((m_lines.size() + size_t(m_linesPerPage) - 1) / size_t(m_linesPerPage)));
}

std::vector<ReportItem> ReportLayout::page(int index) const
{
    std::vector<ReportItem> items;
    items.push_back({ReportItem::Title, QRectF(0, 8, m_width, 22), m_title, Qt::AlignHCenter | Qt::AlignVCenter});
    for (const Column &c : kColumns)
        if (c.heading)
            items.push_back({ReportItem::Heading, QRectF(c.left, kTitleBand + 6, c.headingWidth, 14),
                             QString::fromLatin1(c.heading), Qt::AlignHCenter | Qt::AlignVCenter});
    items.push_back({ReportItem::Rule, QRectF(4, kTitleBand + kHeadingBand + 2, 810, 5), QString()});
    const size_t first = size_t(index) * size_t(m_linesPerPage);
    const size_t last = std::min(m_lines.size(), first + size_t(m_linesPerPage));
    for (size_t i = first; i < last; ++i) {
        const ReportLine &l = m_lines[i];
        const double top = kHeaderHeight + double(i - first) * kDetailBand - 1;
        const QString texts[] = {l.name, l.address, l.city, l.state, l.zip, l.phoneType, l.phoneNumber, l.comment};
        for (size_t c = 0; c < std::size(kColumns); ++c)
            items.push_back({ReportItem::Detail, QRectF(kColumns[c].left, top, kColumns[c].detailWidth, 14), texts[c]});
    }
    return items;
}

QFont ReportFont(ReportItem::Kind kind)
{
    QFont font(QStringLiteral("Arial"));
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
    painter.scale(scale, scale);
    const QFont fonts[] = {ReportFont(ReportItem::Title), ReportFont(ReportItem::Heading),
                           ReportFont(ReportItem::Detail)};
    for (const ReportItem &item : layout.page(page)) {
        if (item.kind == ReportItem::Rule) {
            painter.setPen(QPen(Qt::black, 2));
            painter.setBrush(Qt::black);
            painter.drawRect(item.rect);
            continue;
        }
        if (item.text.isEmpty())
            continue;
        painter.setPen(Qt::black);
        painter.setFont(fonts[item.kind]);
        painter.drawText(item.rect, int(item.alignment) | Qt::TextSingleLine, item.text);
    }
    painter.restore();
}

bool PrintReport(QPrinter &printer, const ReportLayout &layout, int first, int last)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double scale = printer.resolution() / 96.0;
    for (int page = first; page <= last; ++page) {
        if (page > first && !printer.newPage())
            return false;
        PaintReportPage(painter, layout, page, scale);
    }
    return painter.end();
}

} // namespace report
