// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandChartPainter.h"

#include "ChartStyle.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace SorpeliCharts {

namespace {

constexpr int TitleHeight = 30;
constexpr int BadgeLeft = 8;
constexpr int BadgeWidth = 66;
constexpr int PlotLeft = 86;
constexpr int PlotRightMargin = 34; // room for the last label and the unit
constexpr int BaseBarHeight = 22;
constexpr int MaxBarGrowth = 8;
constexpr int BarGap = 7;
constexpr int TickLength = 5;
constexpr int LabelRowHeight = 13;
constexpr int LabelSpacing = 6; // least blank space between two labels of one row
constexpr int TextMargin = 12;

struct PlacedLabel {
    int x = 0;
    int left = 0;
    int row = 0;
    QString text;
    int width = 0;
};

QStringList wrap(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
            lines.append(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// A tick step of 1, 2 or 5 times a power of ten giving about 10 to 25 minor ticks.
double minorStep(double span)
{
    const double raw = span / 20.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= raw)
            return factor * power;
    }
    return 10.0 * power;
}

class Layout
{
public:
    explicit Layout(const BandChart &chart)
        : m_chart(chart)
        , m_plotRight(chart.width - PlotRightMargin)
    {
    }

    int x(double freq) const
    {
        const double share = (freq - m_chart.low) / (m_chart.high - m_chart.low);
        return PlotLeft + static_cast<int>(std::lround(share * (m_plotRight - PlotLeft)));
    }
    int plotRight() const { return m_plotRight; }

private:
    const BandChart &m_chart;
    int m_plotRight;
};

// Labels go on the first row where they do not touch the label before them,
// so close edges (3.500 and 3.525) are staggered instead of overprinted.
QList<PlacedLabel> placeLabels(const BandChart &chart, const Layout &layout, const QFontMetrics &metrics)
{
    QList<PlacedLabel> placed;
    QList<int> rowEnds;
    for (const ScaleLabel &label : chart.labels) {
        const int x = layout.x(label.freq);
        const int width = metrics.horizontalAdvance(label.text);
        const int left = std::clamp(x - width / 2, 2, chart.width - 2 - width);
        int row = 0;
        while (row < rowEnds.size() && rowEnds[row] + LabelSpacing > left)
            ++row;
        if (row == rowEnds.size())
            rowEnds.append(0);
        rowEnds[row] = left + width;
        placed.append({x, left, row, label.text, width});
    }

    // A leader down to a lower row should not cut through a label above it: slide
    // that label sideways, as far as it still stands over its own tick.
    const auto fits = [&](int index, int left) {
        const PlacedLabel &moving = placed[index];
        if (left < 2 || left + moving.width > chart.width - 2 || left > moving.x
            || left + moving.width < moving.x)
            return false;
        for (int k = 0; k < placed.size(); ++k) {
            const PlacedLabel &other = placed[k];
            if (k != index && other.row == moving.row && left < other.left + other.width + LabelSpacing
                && other.left < left + moving.width + LabelSpacing)
                return false;
        }
        return true;
    };
    for (const PlacedLabel &lower : placed) {
        for (int k = 0; k < placed.size(); ++k) {
            PlacedLabel &upper = placed[k];
            if (upper.row >= lower.row || lower.x < upper.left - 2 || lower.x > upper.left + upper.width + 1)
                continue;
            if (const int left = lower.x - 3 - upper.width; fits(k, left))
                upper.left = left;
            else if (fits(k, lower.x + 3))
                upper.left = lower.x + 3;
        }
    }
    return placed;
}

void drawTitle(QPainter &painter, const BandChart &chart)
{
    painter.fillRect(0, 0, chart.width, TitleHeight, ChartStyle::titleBackground());
    const QFont nameFont = ChartStyle::titleFont();
    const QFont spanFont = ChartStyle::spanFont();
    const int nameWidth = QFontMetrics(nameFont).horizontalAdvance(chart.name);
    const QRect nameRect(TextMargin, 0, nameWidth + 2, TitleHeight);
    painter.setPen(ChartStyle::titleText());
    painter.setFont(nameFont);
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, chart.name);
    painter.setPen(ChartStyle::titleSubText());
    painter.setFont(spanFont);
    painter.drawText(QRect(nameRect.right() + 14, 0, chart.width, TitleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, chart.span);
}

void drawSegmentWords(QPainter &painter, const QRect &rect, const Segment &segment)
{
    QStringList words = ChartStyle::modeWords(segment.mode);
    if (!segment.text.isEmpty())
        words.prepend(segment.text);
    const QFontMetrics metrics(painter.font());
    for (const QString &candidate : words) {
        if (metrics.horizontalAdvance(candidate) <= rect.width() - 8) {
            painter.setPen(ChartStyle::modeTextColour(segment.mode));
            painter.drawText(rect, Qt::AlignCenter, candidate);
            return;
        }
    }
}

} // namespace

std::optional<QImage> BandChartPainter::paint(const BandChart &chart, QString *error)
{
    const Layout layout(chart);
    const QFontMetrics labelMetrics(ChartStyle::labelFont());
    const QFontMetrics noteMetrics(ChartStyle::noteFont());

    const QList<PlacedLabel> labels = placeLabels(chart, layout, labelMetrics);
    int labelRows = 0;
    for (const PlacedLabel &label : labels)
        labelRows = std::max(labelRows, label.row + 1);

    QStringList footLines;
    for (const QString &footnote : chart.footnotes)
        footLines += wrap(footnote, noteMetrics, chart.width - 2 * TextMargin);

    const int bars = static_cast<int>(chart.bars.size());
    const int channelRow = chart.channelCentres.isEmpty() ? 0 : LabelRowHeight + 2;
    const int scaleHeight = TickLength + 2 + labelRows * LabelRowHeight;
    const int notesHeight = static_cast<int>(footLines.size()) * noteMetrics.lineSpacing();
    int padTop = 8;
    int padMiddle = 6;
    int padBottom = 4;
    int barHeight = BaseBarHeight;
    const int needed = TitleHeight + padTop + channelRow + bars * barHeight + (bars - 1) * BarGap
                     + scaleHeight + padMiddle + notesHeight + padBottom;
    int spare = chart.height - needed;
    if (spare < 0) {
        *error = QStringLiteral("chart %1 needs %2 more pixel rows").arg(chart.picture).arg(-spare);
        return std::nullopt;
    }
    // Spare rows go first to thicker bars, then to the space around the scale and notes.
    const int growth = std::min(MaxBarGrowth, spare * 2 / 5 / bars);
    barHeight += growth;
    spare -= growth * bars;
    padTop += spare * 2 / 5;
    padMiddle += spare * 2 / 5;
    padBottom += spare - spare * 2 / 5 * 2;

    QImage image(chart.width, chart.height, QImage::Format_RGB32);
    image.fill(ChartStyle::background());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);

    drawTitle(painter, chart);

    const int barsTop = TitleHeight + padTop + channelRow;
    const int barsBottom = barsTop + bars * barHeight + (bars - 1) * BarGap;
    const int axisY = barsBottom + 3;

    // Guide lines from every labelled point through the bars, behind them.
    painter.setPen(QPen(ChartStyle::guide(), 1, Qt::DotLine));
    for (const PlacedLabel &label : labels)
        painter.drawLine(label.x, barsTop - 3, label.x, axisY);

    // Ranges outside the amateur service: hatched across all bars.
    for (const Gap &gap : chart.gaps) {
        const QRect rect(QPoint(layout.x(gap.low) + 1, barsTop), QPoint(layout.x(gap.high) - 1, barsBottom));
        painter.fillRect(rect, ChartStyle::background());
        painter.fillRect(rect, QBrush(ChartStyle::guide(), Qt::BDiagPattern));
        painter.setFont(ChartStyle::labelFont());
        const QString words = QStringLiteral("not an amateur band");
        const int width = labelMetrics.horizontalAdvance(words) + 8;
        const QRect box(rect.center().x() - width / 2, rect.center().y() - 8, width, 16);
        painter.fillRect(box, ChartStyle::background());
        painter.setPen(ChartStyle::softInk());
        painter.drawText(box, Qt::AlignCenter, words);
    }

    QFont segmentFont = ChartStyle::labelFont();
    for (int i = 0; i < bars; ++i) {
        const ClassBar &bar = chart.bars[i];
        const int top = barsTop + i * (barHeight + BarGap);

        painter.setPen(Qt::NoPen);
        painter.setBrush(ChartStyle::classBadge());
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawRoundedRect(QRectF(BadgeLeft + 0.5, top + 0.5, BadgeWidth, barHeight - 1), 5, 5);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(ChartStyle::ink());
        painter.setFont(ChartStyle::classFont());
        painter.drawText(QRect(BadgeLeft, top, BadgeWidth, barHeight), Qt::AlignCenter, bar.classes);

        // The whole band in grey first: what a class may not use stays grey.
        int start = PlotLeft;
        QList<std::pair<int, int>> open;
        for (const Gap &gap : chart.gaps) {
            open.append({start, layout.x(gap.low)});
            start = layout.x(gap.high);
        }
        open.append({start, layout.plotRight()});
        for (const auto &[left, right] : open)
            painter.fillRect(QRect(left, top, right - left, barHeight), ChartStyle::noPrivilege());

        painter.setFont(segmentFont);
        for (const Segment &segment : bar.segments) {
            const int left = layout.x(segment.low);
            const int right = std::max(layout.x(segment.high), left + 3); // a channel never vanishes
            const QRect rect(left, top, right - left, barHeight);
            painter.fillRect(rect, ChartStyle::modeColour(segment.mode));
            painter.setPen(ChartStyle::modeColour(segment.mode).darker(150));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
            drawSegmentWords(painter, rect, segment);
        }
        painter.setPen(ChartStyle::frame());
        painter.setBrush(Qt::NoBrush);
        for (const auto &[left, right] : open)
            painter.drawRect(QRect(left, top, right - left, barHeight).adjusted(0, 0, -1, -1));
    }

    // Channel numbers above the 60-m channels, counted from the lowest.
    painter.setFont(ChartStyle::labelFont());
    painter.setPen(ChartStyle::ink());
    for (int i = 0; i < chart.channelCentres.size(); ++i) {
        const int x = layout.x(chart.channelCentres[i]);
        painter.drawText(QRect(x - 30, barsTop - channelRow - 1, 60, channelRow),
                         Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Ch %1").arg(i + 1));
    }

    // Frequency scale: axis, minor ticks, labelled ticks with staggered labels.
    painter.setPen(ChartStyle::frame());
    painter.drawLine(PlotLeft, axisY, layout.plotRight(), axisY);
    const double step = minorStep(chart.high - chart.low);
    for (double f = std::ceil(chart.low / step - 1e-6) * step; f <= chart.high + step * 1e-6; f += step)
        painter.drawLine(layout.x(f), axisY, layout.x(f), axisY + 2);
    painter.setPen(ChartStyle::ink());
    painter.setFont(ChartStyle::labelFont());
    const int labelTop = axisY + TickLength + 1;
    QList<QRect> labelRects;
    for (const PlacedLabel &label : labels)
        labelRects.append(QRect(label.left, labelTop + label.row * LabelRowHeight,
                                labelMetrics.horizontalAdvance(label.text) + 1, LabelRowHeight));
    for (int i = 0; i < labels.size(); ++i) {
        // A leader to a lower row skips the text of the labels it passes.
        const int x = labels[i].x;
        int y = axisY;
        for (int j = 0; j < labelRects.size(); ++j) {
            const QRect &other = labelRects[j];
            if (j == i || x < other.left() - 1 || x > other.right() + 1 || other.top() >= labelRects[i].top())
                continue;
            painter.drawLine(x, y, x, other.top() - 1);
            y = other.bottom() + 1;
        }
        painter.drawLine(x, y, x, labelRects[i].top() - 1);
        painter.drawText(labelRects[i], Qt::AlignLeft | Qt::AlignTop, labels[i].text);
    }
    painter.setPen(ChartStyle::softInk());
    painter.drawText(QRect(layout.plotRight() + 4, axisY - 7, PlotRightMargin, 14),
                     Qt::AlignLeft | Qt::AlignVCenter, chart.unit);

    // Footnotes.
    painter.setFont(ChartStyle::noteFont());
    painter.setPen(ChartStyle::ink());
    int y = axisY + scaleHeight + padMiddle;
    for (const QString &line : footLines) {
        painter.drawText(QRect(TextMargin, y, chart.width - 2 * TextMargin, noteMetrics.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += noteMetrics.lineSpacing();
    }

    painter.setPen(ChartStyle::frame());
    painter.drawRect(0, 0, chart.width - 1, chart.height - 1);
    painter.end();
    return image;
}

} // namespace SorpeliCharts
