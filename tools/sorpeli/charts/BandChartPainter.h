// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BandPlan.h"

#include <QImage>
#include <QString>

#include <optional>

namespace SorpeliCharts {

// Draws one band chart at its stored size: title, class bars, frequency scale, footnotes.
class BandChartPainter
{
public:
    // Fails (with the reason in error) when the content does not fit the picture.
    static std::optional<QImage> paint(const BandChart &chart, QString *error);
};

} // namespace SorpeliCharts
