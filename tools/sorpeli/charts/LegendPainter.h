// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace SorpeliCharts {

// Draws the legend (KEY): mode colours, class letters, general notes, and the
// line that tells the operator to click the picture to get back to the band.
class LegendPainter
{
public:
    static constexpr int Width = 412;
    static constexpr int Height = 438;

    static std::optional<QImage> paint(QString *error);
};

} // namespace SorpeliCharts
