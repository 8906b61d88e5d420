// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaletteQuantizer.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace SorpeliCharts {

namespace {

struct Entry {
    std::array<int, 3> rgb;
    double count; // pixels of this colour
};

struct Box {
    std::vector<Entry> entries;
    int channel = 0;     // channel of the widest spread
    double error = 0;    // population-weighted spread along that channel
};

void measure(Box &box)
{
    box.error = 0;
    for (int c = 0; c < 3; ++c) {
        double sum = 0;
        double squares = 0;
        double total = 0;
        for (const Entry &entry : box.entries) {
            sum += entry.rgb[c] * entry.count;
            squares += entry.rgb[c] * entry.rgb[c] * entry.count;
            total += entry.count;
        }
        const double spread = squares - sum * sum / total; // count times variance
        if (spread > box.error || c == 0) {
            box.error = spread;
            box.channel = c;
        }
    }
}

QRgb average(const Box &box)
{
    double sums[3] = {0, 0, 0};
    double total = 0;
    for (const Entry &entry : box.entries) {
        for (int c = 0; c < 3; ++c)
            sums[c] += entry.rgb[c] * entry.count;
        total += entry.count;
    }
    return qRgb(qRound(sums[0] / total), qRound(sums[1] / total), qRound(sums[2] / total));
}

} // namespace

QImage PaletteQuantizer::quantize(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, qint64> histogram;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++histogram[line[x] | 0xff000000u];
    }

    // Split the box with the largest error at its weighted median until there are enough boxes.
    std::vector<Box> boxes(1);
    for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
        boxes[0].entries.push_back(
            {{qRed(it.key()), qGreen(it.key()), qBlue(it.key())}, static_cast<double>(it.value())});
    measure(boxes[0]);
    while (static_cast<int>(boxes.size()) < PaletteSize) {
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box &a, const Box &b) {
            return (a.entries.size() > 1 ? a.error : -1) < (b.entries.size() > 1 ? b.error : -1);
        });
        if (widest->entries.size() < 2)
            break; // every colour has its own entry already
        const int channel = widest->channel;
        std::sort(widest->entries.begin(), widest->entries.end(),
                  [channel](const Entry &a, const Entry &b) { return a.rgb[channel] < b.rgb[channel]; });
        double total = 0;
        for (const Entry &entry : widest->entries)
            total += entry.count;
        double running = 0;
        size_t cut = 1;
        for (; cut < widest->entries.size() - 1; ++cut) {
            running += widest->entries[cut - 1].count;
            if (2 * running >= total)
                break;
        }
        Box upper;
        upper.entries.assign(widest->entries.begin() + static_cast<std::ptrdiff_t>(cut), widest->entries.end());
        widest->entries.resize(cut);
        measure(*widest);
        measure(upper);
        boxes.push_back(std::move(upper));
    }

    QList<QRgb> palette;
    for (const Box &box : boxes)
        palette.append(average(box));
    while (palette.size() < PaletteSize)
        palette.append(qRgb(0, 0, 0)); // the stored palette always has 256 entries

    QHash<QRgb, uchar> nearest;
    for (auto it = histogram.cbegin(); it != histogram.cend(); ++it) {
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
            const int dr = qRed(it.key()) - qRed(palette[i]);
            const int dg = qGreen(it.key()) - qGreen(palette[i]);
            const int db = qBlue(it.key()) - qBlue(palette[i]);
            const int distance = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        nearest.insert(it.key(), static_cast<uchar>(best));
    }

    QImage result(image.size(), QImage::Format_Indexed8);
    result.setColorTable(palette);
    for (int y = 0; y < image.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *out = result.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            out[x] = nearest.value(in[x] | 0xff000000u);
    }
    return result;
}

} // namespace SorpeliCharts
