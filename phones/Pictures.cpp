/*
 * Draws named icons from lines and shapes, and enlarges windows whose texts do not fit. VectorIcon
 * wraps a known name in an icon engine; Qt asks the engine for a picture, which comes from the
 * pixmap cache or is painted on a 16 x 16 grid scaled to the size wanted. For windows,
 * GrowthForTexts measures the direct children and gives one factor; FitToTexts scales places and
 * sizes by it at most once per window, then widens single controls and the window for what is
 * still cut off. Colours and text sizes come from the palette and fonts, so the QApplication must
 * exist first.
 */
#include "Pictures.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <QApplication>
#include <QGroupBox>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace {

class VectorIconEngine : public QIconEngine {
public:
    explicit VectorIconEngine(QString name) : m_name(std::move(name)) {}

    QIconEngine *clone() const override { return new VectorIconEngine(m_name); }
    QString key() const override { return QStringLiteral("OndrevoVector"); }

    // Modes other than Disabled, such as Selected, share the active button text colour. It is read
    // at each call, so a palette change shows at the next paint.
    static QColor inkFor(QIcon::Mode mode)
    {
        return QApplication::palette().color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                             QPalette::ButtonText);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const QColor ink = inkFor(mode);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Drawn on a 16 x 16 grid, scaled to the rectangle asked for.
        const qreal side = std::min(rect.width(), rect.height());
        // Centres the square in the rectangle: 24 x 16 gives a side of 16 and moves the drawing 4
        // to the right. A side of 32 scales by 2, and the pen's 1.4 becomes 2.8 pixels.
        painter->translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side / 16.0, side / 16.0);
        QPen pen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        draw(*painter, ink);
        // Also undoes the thicker pen or the font that draw may have set.
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // size is in device pixels already; the picture is drawn for them, not scaled up. A button
    // asks for its picture at every paint: each one is drawn once per size and ink and kept.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // What the drawing depends on: the picture, its size, the ink (and the font the "?" is written in).
        const QString key = QStringLiteral("OndrevoVector/%1/%2x%3/%4/%5/%6")
                                .arg(m_name)
                                .arg(size.width())
                                .arg(size.height())
                                .arg(inkFor(mode).rgba())
                                .arg(scale)
                                .arg(m_name == QLatin1String("Help") ? QApplication::font().key() : QString());
        QPixmap pixmap;
        if (QPixmapCache::find(key, &pixmap))
            return pixmap;
        pixmap = QPixmap(size);
        // A new pixmap's content is undefined until it is filled, and the drawing does not cover
        // all of it.
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        }
        // Set only after painting: with a ratio of 2 set earlier, a 32 pixel rectangle would count
        // as 64 device pixels and much of the drawing would fall outside.
        pixmap.setDevicePixelRatio(scale);
        QPixmapCache::insert(key, pixmap);
        return pixmap;
    }

private:
    // Needs at least one point, since the first is read unchecked. An open path leaves out the
    // line from the last point back to the first, as for the sides of the Delete picture.
    static QPainterPath path(std::initializer_list<QPointF> points, bool closed = true)
    {
        QPainterPath result;
        result.moveTo(*points.begin());
        for (auto it = points.begin() + 1; it != points.end(); ++it)
            result.lineTo(*it);
        if (closed)
            result.closeSubpath();
        return result;
    }

    // The tip lies at half height, y 8, and the base 6 units away, from y 3 to 13: a tip at 4
    // pointing left puts the base at x 10.
    static void triangle(QPainter &p, const QColor &ink, qreal tipX, bool pointsLeft)
    {
        const qreal base = pointsLeft ? tipX + 6 : tipX - 6;
        p.fillPath(path({{tipX, 8}, {base, 3}, {base, 13}}), ink);
    }

    static void sheet(QPainter &p, qreal x, qreal y)
    {
        p.drawPath(path({{x, y}, {x + 6, y}, {x + 9, y + 3}, {x + 9, y + 11}, {x, y + 11}}));
    }

    // A name without a branch here draws nothing, so the names must agree with the list in
    // VectorIcon.
    void draw(QPainter &p, const QColor &ink)
    {
        const QString &n = m_name;
        if (n == QLatin1String("Open")) {
            p.drawPath(path({{1.5, 13.5}, {1.5, 3}, {6, 3}, {7.5, 5}, {14.5, 5}, {14.5, 13.5}}));
            p.drawLine(QPointF(1.5, 7.5), QPointF(14.5, 7.5));
        } else if (n == QLatin1String("Close")) {
            p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
            p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        } else if (n == QLatin1String("Print")) {
            p.drawRect(QRectF(1.5, 6, 13, 6));
            p.drawRect(QRectF(4, 1.5, 8, 4.5));
            p.drawRect(QRectF(4, 10, 8, 4.5));
        } else if (n == QLatin1String("Copy")) {
            sheet(p, 1.5, 1.5);
            sheet(p, 5.5, 3.5);
        } else if (n == QLatin1String("Move")) {
            sheet(p, 1.5, 2.5);
            p.drawLine(QPointF(7, 9), QPointF(14.5, 9));
            p.drawLine(QPointF(12, 6.5), QPointF(14.5, 9));
            p.drawLine(QPointF(12, 11.5), QPointF(14.5, 9));
        } else if (n == QLatin1String("Add")) {
            p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
            p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
        } else if (n == QLatin1String("Delete")) {
            p.drawLine(QPointF(2, 4), QPointF(14, 4));
            p.drawLine(QPointF(6, 4), QPointF(6.5, 2));
            p.drawLine(QPointF(6.5, 2), QPointF(9.5, 2));
            p.drawLine(QPointF(9.5, 2), QPointF(10, 4));
            p.drawPath(path({{3.5, 4}, {4.5, 14.5}, {11.5, 14.5}, {12.5, 4}}, false));
            p.drawLine(QPointF(6.5, 6.5), QPointF(6.8, 12));
            p.drawLine(QPointF(9.5, 6.5), QPointF(9.2, 12));
        } else if (n == QLatin1String("Search")) {
            p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
            QPen thick = p.pen();
            thick.setWidthF(2.2);
            p.setPen(thick);
            p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
        } else if (n == QLatin1String("First")) {
            p.drawLine(QPointF(3, 3), QPointF(3, 13));
            triangle(p, ink, 4, true);
            triangle(p, ink, 9.5, true);
        } else if (n == QLatin1String("Prev")) {
            triangle(p, ink, 4.5, true);
        } else if (n == QLatin1String("Next")) {
            triangle(p, ink, 11.5, false);
        } else if (n == QLatin1String("Last")) {
            p.drawLine(QPointF(13, 3), QPointF(13, 13));
            triangle(p, ink, 12, false);
            triangle(p, ink, 6.5, false);
        } else if (n == QLatin1String("Tag")) {
            QPen thick = p.pen();
            thick.setWidthF(2);
            p.setPen(thick);
            p.drawLine(QPointF(2.5, 8.5), QPointF(6.5, 12.5));
            p.drawLine(QPointF(6.5, 12.5), QPointF(13.5, 3.5));
        } else if (n == QLatin1String("Help")) {
            QFont font = QApplication::font();
            font.setBold(true);
            font.setPixelSize(13);
            p.setFont(font);
            p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
        } else if (n == QLatin1String("Modify")) {
            p.drawPath(path({{3, 13}, {3.5, 10}, {11, 2.5}, {13.5, 5}, {6, 12.5}}));
        }
    }

    QString m_name;
};

} // namespace

QIcon VectorIcon(const QString &name)
{
    static const QStringList known = {
        QStringLiteral("Open"), QStringLiteral("Close"),  QStringLiteral("Print"), QStringLiteral("Copy"),
        QStringLiteral("Move"), QStringLiteral("Add"),    QStringLiteral("Delete"), QStringLiteral("Search"),
        QStringLiteral("First"), QStringLiteral("Prev"),  QStringLiteral("Next"),   QStringLiteral("Last"),
        QStringLiteral("Tag"),  QStringLiteral("Help"),   QStringLiteral("Modify")};
    // An engine with an unknown name would give a blank picture inside an icon that is not null,
    // so the name is checked first.
    if (!known.contains(name))
        return QIcon();
    return QIcon(new VectorIconEngine(name));
}

namespace {
bool showsText(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w)
        || qobject_cast<const QGroupBox *>(w);
}

// Before a window is first shown its children count as hidden too; only those hidden by an
// explicit call are left out, so a window can be measured before it appears. Child windows such as
// dialogs have their own place on the screen and are skipped.
QList<QWidget *> shownChildren(const QWidget *window)
{
    QList<QWidget *> shown;
    for (QWidget *child : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!(child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide)) && !child->isWindow())
            shown << child;
    return shown;
}

// Children given a size are scaled in place and size, the others only moved. Values are rounded to
// the nearest pixel: 10 at 1.25 becomes 12.5 and then 13.
void scaleBy(QWidget *window, double factor)
{
    const auto scaled = [factor](int v) { return int(std::lround(v * factor)); };
    for (QWidget *child : shownChildren(window)) {
        const QRect r = child->geometry();
        if (child->testAttribute(Qt::WA_Resized))
            child->setGeometry(scaled(r.x()), scaled(r.y()), scaled(r.width()), scaled(r.height()));
        else
            child->move(scaled(r.x()), scaled(r.y())); // a label sizes itself to its text when shown
    }
    // Equal limits mean a fixed size, which resize could not go beyond, so the limits move with
    // it.
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(scaled(window->width()), scaled(window->height()));
    else
        window->resize(scaled(window->width()), scaled(window->height()));
}
} // namespace

// Takes the largest ratio of space needed to space given over the children, starting at 1, so the
// result never asks for shrinking. Qt sets WA_Resized on a widget that was given a size; for one
// without it the size hint stands in. Nothing is moved here.
double GrowthForTexts(const QWidget *window)
{
    constexpr int gap = 2; // between a label's text and the control after it
    const QList<QWidget *> children = shownChildren(window);
    double factor = 1.0;
    for (const QWidget *child : children) {
        const QRect r = child->geometry();
        const QFontMetrics metrics = child->fontMetrics();
        // A one-line box or button set to a height its font does not fit (a line and its frame).
        if (child->testAttribute(Qt::WA_Resized) && r.height() > 0
            && (qobject_cast<const QLineEdit *>(child) || qobject_cast<const QComboBox *>(child)
                || qobject_cast<const QPushButton *>(child)))
            factor = std::max(factor, double(metrics.height() + 4) / r.height());
        if (!showsText(child)
            || (qobject_cast<const QLabel *>(child) && static_cast<const QLabel *>(child)->wordWrap()))
            continue;
        // What a push button's caption needs, not the style's least width for any button.
        const auto *push = qobject_cast<const QPushButton *>(child);
        const int need =
            push ? metrics.size(Qt::TextShowMnemonic, push->text()).width() + 12 : child->sizeHint().width();
        // The room of a text: its own width when it was given one, else up to the next control on its row.
        int room = child->testAttribute(Qt::WA_Resized) ? r.width() : window->width() - r.left();
        if (!child->testAttribute(Qt::WA_Resized)) {
            // Only the top and bottom of this rectangle matter: a control further right that
            // overlaps them ends the room. A label at 10 with a box at 70 has 70 - 10 - 2 = 58; a
            // text of 87 then asks for 1.5.
            const QRect line(r.topLeft(), QSize(need, std::max(child->sizeHint().height(), 1)));
            for (const QWidget *other : children)
                if (other != child && other->geometry().left() > r.left() && other->geometry().top() < line.bottom()
                    && other->geometry().bottom() > line.top())
                    room = std::min(room, other->geometry().left() - r.left() - gap);
        }
        if (room > 0 && need > room)
            factor = std::max(factor, double(need) / room);
        // A label over its box: the text's height before the control below it.
        if (!child->testAttribute(Qt::WA_Resized)) {
            const int height = child->sizeHint().height();
            // A control counts as below when it starts more than 2 pixels lower and overlaps the
            // text sideways. With the label at 10, the control at 25 and a text 18 high, the
            // factor is 18 / 15 = 1.2.
            for (const QWidget *other : children) {
                const QRect o = other->geometry();
                if (other != child && o.top() > r.top() + gap && o.left() < r.left() + need && o.right() > r.left()
                    && o.top() - r.top() < height)
                    factor = std::max(factor, double(height) / (o.top() - r.top()));
            }
        }
    }
    return factor;
}

void FitToTexts(QWidget *window)
{
    // Once per window: a dialog fitted at each show must not grow again from its own rounding.
    static const char *const grown = "ondrevoGrownForTexts";
    if (const double factor = GrowthForTexts(window); factor > 1.0 && !window->property(grown).toBool()) {
        scaleBy(window, factor + 0.01); // a pixel of slack against rounding
        window->setProperty(grown, true);
    }
    // This pass runs at every call, also when the scaling was done before. It finds the rightmost
    // and lowest edges the children reach.
    int right = 0, bottom = 0;
    const auto children = window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            continue;
        QRect r = child->geometry();
        const bool hasText = qobject_cast<QLabel *>(child) || qobject_cast<QAbstractButton *>(child)
            || qobject_cast<QGroupBox *>(child);
        if (hasText && !(qobject_cast<QLabel *>(child) && static_cast<QLabel *>(child)->wordWrap())) {
            // A label not yet shown has its size only once it is shown: its hint says what it needs.
            const QSize need = child->sizeHint();
            // A control given a size only grows; one without takes its hint's width.
            if (r.width() < need.width() || !child->testAttribute(Qt::WA_Resized))
                r.setWidth(std::max(need.width(), child->testAttribute(Qt::WA_Resized) ? r.width() : 0));
            if (r.height() < need.height())
                r.setHeight(need.height());
            if (r.size() != child->size())
                child->resize(r.size());
        }
        // QRect's right() is x + width - 1: x 10 and width 50 give 59, and the 1 brings it to the
        // real edge at 60.
        right = std::max(right, r.right() + 1);
        bottom = std::max(bottom, r.bottom() + 1);
    }
    // The title bar shows the caption and the window manager's buttons beside it.
    const int caption = QFontMetrics(QApplication::font()).horizontalAdvance(window->windowTitle()) + 110;
    const QSize now = window->size();
    // The present size is one of the candidates, so the window never gets smaller; 10 pixels stay
    // free beyond the outermost controls.
    const QSize wanted(std::max({now.width(), right + 10, caption}), std::max(now.height(), bottom + 10));
    if (wanted != now)
        window->setFixedSize(wanted);
}

void Describe(QWidget *control, const QString &name, const QString &description)
{
    control->setAccessibleName(name);
    // An empty description leaves one set earlier in place.
    if (!description.isEmpty())
        control->setAccessibleDescription(description);
}
