// SPDX-License-Identifier: GPL-3.0-or-later
#include "TitleScreenPainter.h"

#include "ChartStyle.h"
#include "core/Maker.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdint>

namespace SorpeliCharts {

namespace {

constexpr int GroundY = 184;
const QPointF AntennaTip(318, 56);

// A fixed pseudo-random sequence, so the stars are the same on every build.
class Sequence
{
public:
    double next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<double>(m_state >> 8) / static_cast<double>(1u << 24);
    }

private:
    std::uint32_t m_state = 20240108u;
};

void drawSky(QPainter &painter)
{
    QLinearGradient sky(0, 0, 0, GroundY);
    sky.setColorAt(0.0, QColor(0x08, 0x14, 0x2c));
    sky.setColorAt(0.7, QColor(0x16, 0x3a, 0x66));
    sky.setColorAt(1.0, QColor(0x2c, 0x5f, 0x8f));
    painter.fillRect(0, 0, TitleScreenPainter::Width, GroundY, sky);

    Sequence random;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 46; ++i) {
        const double x = random.next() * TitleScreenPainter::Width;
        const double y = random.next() * 120;
        const int alpha = 90 + static_cast<int>(random.next() * 160);
        const double size = random.next() < 0.2 ? 1.6 : 1.0;
        painter.setBrush(QColor(255, 255, 240, alpha));
        painter.drawEllipse(QPointF(x, y), size * 0.6, size * 0.6);
    }
}

void drawWaves(QPainter &painter)
{
    // Wave fronts leaving the beam towards the title.
    for (int i = 0; i < 4; ++i) {
        const double radius = 26 + i * 17;
        QColor colour(0xff, 0xd4, 0x79, 210 - i * 42);
        painter.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        const QRectF box(AntennaTip.x() - 18 - radius, AntennaTip.y() - radius, 2 * radius, 2 * radius);
        painter.drawArc(box, 150 * 16, 60 * 16);
    }
}

void drawTower(QPainter &painter)
{
    const QColor steel(0xd0, 0xdc, 0xea);
    const double top = AntennaTip.y() + 6;
    const double baseHalf = 13;
    const double topHalf = 3;
    const double x = AntennaTip.x();
    painter.setPen(QPen(steel, 1.6));
    painter.drawLine(QPointF(x - topHalf, top), QPointF(x - baseHalf, GroundY));
    painter.drawLine(QPointF(x + topHalf, top), QPointF(x + baseHalf, GroundY));
    painter.setPen(QPen(steel, 0.9));
    const int sections = 8;
    for (int i = 0; i < sections; ++i) {
        const double t0 = static_cast<double>(i) / sections;
        const double t1 = static_cast<double>(i + 1) / sections;
        const double y0 = top + t0 * (GroundY - top);
        const double y1 = top + t1 * (GroundY - top);
        const double h0 = topHalf + t0 * (baseHalf - topHalf);
        const double h1 = topHalf + t1 * (baseHalf - topHalf);
        painter.drawLine(QPointF(x - h0, y0), QPointF(x + h1, y1));
        painter.drawLine(QPointF(x + h0, y0), QPointF(x - h1, y1));
        painter.drawLine(QPointF(x - h1, y1), QPointF(x + h1, y1));
    }
    // Mast and a four-element beam seen from the side.
    painter.setPen(QPen(steel, 2));
    painter.drawLine(QPointF(x, top), AntennaTip);
    painter.drawLine(QPointF(x - 30, AntennaTip.y()), QPointF(x + 30, AntennaTip.y()));
    const double elements[][2] = {{-28, 13}, {-9, 11}, {10, 10}, {28, 9}};
    painter.setPen(QPen(steel, 1.6, Qt::SolidLine, Qt::RoundCap));
    for (const auto &element : elements)
        painter.drawLine(QPointF(x + element[0], AntennaTip.y() - element[1]),
                         QPointF(x + element[0], AntennaTip.y() + element[1]));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0x5a, 0x4a));
    painter.drawEllipse(QPointF(x, top - 1), 1.8, 1.8); // the warning light
}

void drawSpectrum(QPainter &painter)
{
    // A receiver's spectrum trace along the ground, under a strip in the charts' colours.
    painter.fillRect(0, GroundY, TitleScreenPainter::Width, TitleScreenPainter::Height - GroundY,
                     QColor(0x06, 0x0f, 0x1f));
    QPainterPath trace;
    const double base = GroundY - 3;
    trace.moveTo(0, base);
    const double peaks[][3] = {{40, 10, 3}, {96, 18, 2.5}, {150, 7, 4}, {214, 22, 2}, {262, 12, 3},
                               {372, 16, 2.5}};
    for (int x = 0; x <= TitleScreenPainter::Width; x += 2) {
        double height = 2.0 + 1.5 * std::sin(x * 0.37) * std::sin(x * 0.11);
        for (const auto &peak : peaks)
            height += peak[1] * std::exp(-std::pow((x - peak[0]) / peak[2], 2));
        trace.lineTo(x, base - height);
    }
    trace.lineTo(TitleScreenPainter::Width, base);
    trace.closeSubpath();
    QLinearGradient fill(0, base - 24, 0, base);
    fill.setColorAt(0, QColor(0x7c, 0xf0, 0xa8, 150));
    fill.setColorAt(1, QColor(0x7c, 0xf0, 0xa8, 20));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(0x9c, 0xf7, 0xbe), 1.2));
    painter.drawPath(trace);

    const struct {
        int from;
        int to;
        ModeGroup mode;
    } strip[] = {{0, 60, ModeGroup::CwOnly}, {60, 150, ModeGroup::Data}, {150, 280, ModeGroup::Phone},
                 {280, 400, ModeGroup::AllModes}};
    for (const auto &part : strip)
        painter.fillRect(part.from, GroundY + 6, part.to - part.from, 4, ChartStyle::modeColour(part.mode));
}

void drawText(QPainter &painter)
{
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(46);
    title.setWeight(QFont::Bold);
    painter.setFont(title);
    painter.setPen(QColor(0, 0, 0, 120));
    painter.drawText(QPointF(22 + 2, 72 + 2), QStringLiteral("Sorpeli"));
    painter.setPen(Qt::white);
    painter.drawText(QPointF(22, 72), QStringLiteral("Sorpeli"));

    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(17);
    subtitle.setWeight(QFont::DemiBold);
    painter.setFont(subtitle);
    painter.setPen(QColor(0xff, 0xd4, 0x79));
    painter.drawText(QPointF(25, 98), QStringLiteral("Band plan charts"));

    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(13);
    painter.setFont(small);
    painter.setPen(QColor(0xd6, 0xe4, 0xf5));
    painter.drawText(QPointF(25, 120), QStringLiteral("U.S. amateur bands, 160 m to 23 cm"));
    painter.setPen(QColor(0xa9, 0xc0, 0xdc));
    painter.drawText(QPointF(25, 138), QStringLiteral("Choose a band from the HF or VHF/UHF menu."));

    small.setPixelSize(12);
    small.setItalic(true);
    painter.setFont(small);
    painter.setPen(QColor(0xd6, 0xe4, 0xf5));
    painter.drawText(QPointF(25, 162), QStringLiteral("Charts and artwork by %1").arg(QLatin1String(tavrix::maker::kCallSign.data(), qsizetype(tavrix::maker::kCallSign.size()))));
}

} // namespace

QImage TitleScreenPainter::paint()
{
    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    drawSky(painter);
    drawWaves(painter);
    drawTower(painter);
    drawSpectrum(painter);
    drawText(painter);
    painter.end();
    return image;
}

} // namespace SorpeliCharts
