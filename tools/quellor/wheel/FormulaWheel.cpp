// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormulaWheel.h"

#include "FormulaBuilder.h"

#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <QPointF>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

const QPointF Centre(200, 204); // a little below the middle, under the title
constexpr qreal Radius = 150;
constexpr qreal DiscRadius = 57;

const QColor Ink(0x20, 0x20, 0x20);
const QColor FormulaBlue(0x00, 0x10, 0xe0);
const QColor TitleTeal(0x00, 0x80, 0x80);

// Quadrants in Qt's angle order (counter-clockwise from three o'clock): current, power,
// voltage, resistance.
struct Quadrant
{
    QColor light;  // the segment ring
    QColor strong; // the quarter of the centre disc
    QString word;
    QString symbol;
    bool wordOnTop;
};
const std::array<Quadrant, 4> Quadrants{{
    {QColor(0xc4, 0xf4, 0xfc), QColor(0x6c, 0xc4, 0xff), QStringLiteral("Amps"), QStringLiteral("I"), true},
    {QColor(0xff, 0xfc, 0xbc), QColor(0xff, 0xee, 0x22), QStringLiteral("Watts"), QStringLiteral("P"), true},
    {QColor(0xff, 0xc8, 0x80), QColor(0xff, 0x98, 0x30), QStringLiteral("Volts"), QStringLiteral("V"), false},
    {QColor(0xc8, 0xf8, 0xc0), QColor(0x4c, 0xd0, 0x4c), QStringLiteral("Ohms"), QStringLiteral("R"), false},
}};

QFont boldFont(const QString &family, qreal pixelSize)
{
    QFont font(family);
    font.setPixelSize(qRound(pixelSize));
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

const QString FormulaFamily = QStringLiteral("Liberation Sans");
const QString TitleFamily = QStringLiteral("Liberation Serif");
constexpr int FormulaSize = 20;
constexpr int SmallestFormulaSize = 14;
constexpr int TitleSize = 22;
constexpr int Margin = 2; // clear pixels between a formula's ink and its hot-spot's edge

using Maker = std::function<FormulaBuilder::Piece(const FormulaBuilder &)>;

// Formula n, clockwise from twelve o'clock, is at index n - 1.
const std::array<Maker, 12> &formulas()
{
    using B = FormulaBuilder;
    static const std::array<Maker, 12> makers{{
        [](const B &b) { return b.fraction(b.text("V"), b.text("R")); },
        [](const B &b) { return b.fraction(b.text("P"), b.text("V")); },
        [](const B &b) { return b.root(b.fraction(b.text("P"), b.text("R"))); },
        [](const B &b) { return b.fraction(b.squared(b.text("V")), b.text("P")); },
        [](const B &b) { return b.fraction(b.text("V"), b.text("I")); },
        [](const B &b) { return b.fraction(b.text("P"), b.squared(b.text("I"))); },
        [](const B &b) { return b.fraction(b.text("P"), b.text("I")); },
        [](const B &b) { return b.root(b.text("P x R")); },
        [](const B &b) { return b.text("I x R"); },
        [](const B &b) { return b.row({b.squared(b.text("I")), b.text(" x R")}); },
        [](const B &b) { return b.fraction(b.squared(b.text("V")), b.text("R")); },
        [](const B &b) { return b.text("V x I"); },
    }};
    return makers;
}

// Largest size from `size` down that fits `box` less the margin, or 0; the outline comes
// back moved onto whole pixels with its ink centred in the box.
int fitInto(const QRect &box, int size, int smallest, const std::function<QPainterPath(int)> &make,
            QPainterPath *placed)
{
    const QRectF room = QRectF(box).adjusted(Margin, Margin, -Margin, -Margin);
    for (; size >= smallest; --size) {
        const QPainterPath path = make(size);
        const QRectF ink = path.boundingRect();
        if (ink.width() > room.width() || ink.height() > room.height())
            continue;
        const QPointF shift = QRectF(box).center() - ink.center();
        QPainterPath moved = path.translated(std::round(shift.x()), std::round(shift.y()));
        const QRectF inkNow = moved.boundingRect();
        // Anti-aliasing touches every pixel the outline crosses.
        const QRectF pixels(QPointF(std::floor(inkNow.left()), std::floor(inkNow.top())),
                            QPointF(std::ceil(inkNow.right()), std::ceil(inkNow.bottom())));
        if (!room.contains(pixels))
            continue;
        *placed = moved;
        return size;
    }
    return 0;
}

QPointF onCircle(qreal radius, qreal clockDegrees)
{
    const qreal a = clockDegrees * std::numbers::pi / 180.0;
    return Centre + QPointF(radius * std::sin(a), -radius * std::cos(a));
}

void paintWheel(QPainter &p)
{
    const QRectF circle(Centre.x() - Radius, Centre.y() - Radius, 2 * Radius, 2 * Radius);
    const QRectF disc(Centre.x() - DiscRadius, Centre.y() - DiscRadius, 2 * DiscRadius, 2 * DiscRadius);

    p.setPen(Qt::NoPen);
    for (int q = 0; q < 4; ++q) {
        p.setBrush(Quadrants[q].light);
        p.drawPie(circle, q * 90 * 16, 90 * 16);
    }

    // Two radial lines split each quadrant into the segments of its three formulas.
    p.setPen(QPen(Ink, 1.5));
    for (int clock = 30; clock < 360; clock += 30) {
        if (clock % 90 != 0)
            p.drawLine(onCircle(DiscRadius, clock), onCircle(Radius, clock));
    }
    p.setPen(QPen(Ink, 2));
    p.drawLine(onCircle(Radius, 0), onCircle(Radius, 180));
    p.drawLine(onCircle(Radius, 90), onCircle(Radius, 270));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle);

    p.setPen(Qt::NoPen);
    for (int q = 0; q < 4; ++q) {
        p.setBrush(Quadrants[q].strong);
        p.drawPie(disc, q * 90 * 16, 90 * 16);
    }
    p.setPen(QPen(Ink, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(disc);

    // Each quarter of the disc names its quantity: word over letter above the axis,
    // letter over word below it, so the letters sit near the middle.
    const QFont wordFont = boldFont(FormulaFamily, 11);
    const QFont symbolFont = boldFont(FormulaFamily, 17);
    p.setPen(Qt::black);
    for (int q = 0; q < 4; ++q) {
        const Quadrant &quadrant = Quadrants[q];
        const qreal sx = (q == 0 || q == 3) ? 1 : -1;
        const qreal sy = (q == 0 || q == 1) ? -1 : 1;
        const QPointF middle = Centre + QPointF(sx * DiscRadius * 0.45, sy * DiscRadius * 0.42);
        const QRectF upper(middle.x() - 25, middle.y() - 19, 50, 18);
        const QRectF lower(middle.x() - 25, middle.y() + 1, 50, 18);
        p.setFont(quadrant.wordOnTop ? wordFont : symbolFont);
        p.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom,
                   quadrant.wordOnTop ? quadrant.word : quadrant.symbol);
        p.setFont(quadrant.wordOnTop ? symbolFont : wordFont);
        p.drawText(lower, Qt::AlignHCenter | Qt::AlignTop,
                   quadrant.wordOnTop ? quadrant.symbol : quadrant.word);
    }
}

void paintLegends(QPainter &p)
{
    p.setPen(Qt::black);
    p.setFont(boldFont(FormulaFamily, 13));
    const QRect inner(9, 7, FormulaWheel::Width - 18, FormulaWheel::Height - 14);
    p.drawText(inner, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("P = Power"));
    p.drawText(inner, Qt::AlignRight | Qt::AlignTop, QStringLiteral("I = Current"));
    p.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("V = Voltage"));
    p.drawText(inner, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("R = Resistance"));
}

} // namespace

const std::array<FormulaWheel::Spot, 13> &FormulaWheel::spots()
{
    static const std::array<Spot, 13> table{{
        {QRect(206, 70, 33, 61), 1, "V over R"},
        {QRect(269, 92, 33, 53), 2, "P over V"},
        {QRect(287, 152, 57, 47), 3, "square root of P over R"},
        {QRect(300, 206, 43, 48), 4, "V squared over P"},
        {QRect(267, 264, 46, 49), 5, "V over I"},
        {QRect(204, 287, 43, 57), 6, "P over I squared"},
        {QRect(150, 289, 47, 53), 7, "P over I"},
        {QRect(83, 264, 62, 38), 8, "square root of P x R"},
        {QRect(61, 210, 66, 30), 9, "I x R"},
        {QRect(59, 162, 66, 33), 10, "I squared x R"},
        {QRect(89, 93, 49, 46), 11, "V squared over R"},
        {QRect(142, 67, 54, 38), 12, "V x I"},
        {QRect(136, 16, 129, 17), 0, "the title"},
    }};
    return table;
}

QImage FormulaWheel::paint(QString *error, QStringList *notes)
{
    if (QFontInfo(boldFont(FormulaFamily, FormulaSize)).family() != FormulaFamily
        || QFontInfo(boldFont(TitleFamily, TitleSize)).family() != TitleFamily) {
        // Another font would change every formula's size; better to stop than to commit that.
        *error = QStringLiteral("the fonts %1 and %2 are needed (Debian package fonts-liberation)")
                     .arg(FormulaFamily, TitleFamily);
        return {};
    }

    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    paintWheel(p);
    paintLegends(p);

    for (const Spot &spot : spots()) {
        QPainterPath placed;
        int chosen = 0;
        if (spot.formula == 0) {
            chosen = fitInto(spot.rect, TitleSize, 12,
                           [](int size) {
                               QPainterPath path;
                               path.addText(0, 0, boldFont(TitleFamily, size), QStringLiteral("Ohm's law"));
                               return path;
                           },
                           &placed);
            p.setBrush(TitleTeal);
        } else {
            const Maker &make = formulas()[spot.formula - 1];
            chosen = fitInto(spot.rect, FormulaSize, SmallestFormulaSize,
                           [&make](int size) { return make(FormulaBuilder(boldFont(FormulaFamily, size))).path; },
                           &placed);
            p.setBrush(FormulaBlue);
        }
        if (chosen == 0) {
            *error = QStringLiteral("%1 does not fit its hot-spot %2,%3 %4x%5")
                         .arg(QString::fromLatin1(spot.what))
                         .arg(spot.rect.x())
                         .arg(spot.rect.y())
                         .arg(spot.rect.width())
                         .arg(spot.rect.height());
            return {};
        }
        notes->append(QStringLiteral("%1: %2 px").arg(QString::fromLatin1(spot.what)).arg(chosen));
        placed.setFillRule(Qt::WindingFill);
        p.setPen(Qt::NoPen);
        p.drawPath(placed);
    }

    // A thin dark frame around the whole picture.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, Width - 1, Height - 1);
    p.drawRect(1, 1, Width - 3, Height - 3);
    return image;
}

QImage FormulaWheel::withSpotsOutlined(const QImage &picture)
{
    QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    p.setPen(QPen(Qt::red, 1));
    p.setBrush(Qt::NoBrush);
    for (const Spot &spot : spots()) {
        // One pixel outside the rectangle, so that ink at its very edge stays visible.
        p.drawRect(spot.rect.adjusted(-1, -1, 0, 0));
    }
    return image;
}
