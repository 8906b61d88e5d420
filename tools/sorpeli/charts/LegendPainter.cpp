// SPDX-License-Identifier: GPL-3.0-or-later
#include "LegendPainter.h"

#include "ChartStyle.h"

#include <QFontMetrics>
#include <QPainter>

#include <functional>

namespace SorpeliCharts {

namespace {

constexpr int Margin = 12;
constexpr int TitleHeight = 30;
constexpr int SwatchWidth = 40;
constexpr int SwatchHeight = 14;
constexpr int FootHeight = 28;

// Draws text wrapped into a column; returns the height used.
int drawWrapped(QPainter &painter, const QRect &column, const QString &text)
{
    const QRect used = painter.boundingRect(column, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    painter.drawText(column, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return used.height();
}

int drawHeading(QPainter &painter, int y, const QString &text)
{
    painter.setFont(ChartStyle::boldNoteFont());
    painter.setPen(ChartStyle::titleBackground());
    const int height = QFontMetrics(painter.font()).height();
    painter.drawText(QRect(Margin, y, LegendPainter::Width - 2 * Margin, height), Qt::AlignLeft, text);
    painter.drawLine(Margin, y + height + 1, LegendPainter::Width - Margin, y + height + 1);
    return height + 5;
}

} // namespace

std::optional<QImage> LegendPainter::paint(QString *error)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(ChartStyle::background());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);

    painter.fillRect(0, 0, Width, TitleHeight, ChartStyle::titleBackground());
    painter.setPen(ChartStyle::titleText());
    painter.setFont(ChartStyle::titleFont());
    painter.drawText(QRect(Margin, 0, Width, TitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Key to the band charts"));

    int y = TitleHeight + 6;
    y += drawHeading(painter, y, QStringLiteral("Colours: what each segment allows"));
    const int textLeft = Margin + SwatchWidth + 10;
    const QRect textColumn(textLeft, 0, Width - textLeft - Margin, 100);
    const auto swatchRow = [&](const std::function<void(const QRect &)> &drawSwatch, const QString &text) {
        const QRect swatch(Margin, y + 1, SwatchWidth, SwatchHeight);
        drawSwatch(swatch);
        painter.setFont(ChartStyle::noteFont());
        painter.setPen(ChartStyle::ink());
        y += std::max(SwatchHeight + 2, drawWrapped(painter, textColumn.translated(0, y), text)) + 3;
    };
    for (ModeGroup mode : {ModeGroup::CwOnly, ModeGroup::Data, ModeGroup::Phone, ModeGroup::AllModes,
                           ModeGroup::Channel}) {
        swatchRow([&](const QRect &swatch) {
            painter.fillRect(swatch, ChartStyle::modeColour(mode));
            painter.setPen(ChartStyle::modeColour(mode).darker(150));
            painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        }, ChartStyle::modeDescription(mode));
    }
    swatchRow([&](const QRect &swatch) {
        painter.fillRect(swatch, ChartStyle::noPrivilege());
        painter.setPen(ChartStyle::frame());
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    }, QStringLiteral("No privileges for that class"));
    swatchRow([&](const QRect &swatch) {
        painter.fillRect(swatch, QBrush(ChartStyle::guide(), Qt::BDiagPattern));
    }, QStringLiteral("Not an amateur band"));

    y += 4;
    y += drawHeading(painter, y, QStringLiteral("Operator classes on the bars"));
    const QList<std::pair<QString, QString>> classes = {
        {QStringLiteral("E"), QStringLiteral("Amateur Extra")}, {QStringLiteral("A"), QStringLiteral("Advanced")},
        {QStringLiteral("G"), QStringLiteral("General")},       {QStringLiteral("T"), QStringLiteral("Technician")},
        {QStringLiteral("N"), QStringLiteral("Novice")}};
    const int rowHeight = 20;
    for (int i = 0; i < classes.size(); ++i) {
        const int x = Margin + (i % 3) * 132;
        const int top = y + (i / 3) * rowHeight;
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ChartStyle::classBadge());
        painter.drawRoundedRect(QRectF(x + 0.5, top + 0.5, 24, rowHeight - 3), 4, 4);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(ChartStyle::ink());
        painter.setFont(ChartStyle::classFont());
        painter.drawText(QRect(x, top, 25, rowHeight - 2), Qt::AlignCenter, classes[i].first);
        painter.setFont(ChartStyle::noteFont());
        painter.drawText(QRect(x + 32, top, 98, rowHeight - 2), Qt::AlignLeft | Qt::AlignVCenter,
                         classes[i].second);
    }
    y += 2 * rowHeight + 4;

    y += drawHeading(painter, y, QStringLiteral("Reading the charts"));
    painter.setFont(ChartStyle::noteFont());
    painter.setPen(ChartStyle::ink());
    const QStringList notes = {
        QStringLiteral("Frequencies in MHz; 60-m channel centres in kHz."),
        QStringLiteral("CW is allowed wherever a bar is coloured."),
        QStringLiteral("Keep the whole signal inside the segment (SSB: 3 kHz wide)."),
        QStringLiteral("1500 W PEP unless the chart says less."),
        QStringLiteral("HF RTTY and data (not 60 m): 2.8 kHz wide at most."),
        QStringLiteral("U.S. rules: 47 CFR 97.301, 97.303, 97.305 (2024), Region 2."),
    };
    const QRect bulletColumn(Margin + 12, 0, Width - 2 * Margin - 12, 100);
    for (const QString &note : notes) {
        painter.drawText(QRect(Margin + 2, y, 10, 16), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("•"));
        y += drawWrapped(painter, bulletColumn.translated(0, y), note) + 1;
    }

    // The way back: the most important line, so it sits in a band of its own at the bottom.
    const int footTop = Height - FootHeight;
    if (y > footTop - 2) {
        *error = QStringLiteral("legend needs %1 more pixel rows").arg(y - footTop + 2);
        return std::nullopt;
    }
    painter.fillRect(0, footTop, Width, FootHeight, ChartStyle::titleBackground());
    painter.setPen(ChartStyle::titleText());
    painter.setFont(ChartStyle::boldNoteFont());
    painter.drawText(QRect(0, footTop, Width, FootHeight), Qt::AlignCenter,
                     QStringLiteral("Click this picture to return to the selected band."));

    painter.setPen(ChartStyle::frame());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, Width - 1, Height - 1);
    painter.end();
    return image;
}

} // namespace SorpeliCharts
