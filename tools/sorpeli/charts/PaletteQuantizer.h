// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace SorpeliCharts {

// Reduces a full-colour picture to an 8-bit picture with a palette of exactly
// 256 entries (median cut, then each colour to its nearest palette entry).
class PaletteQuantizer
{
public:
    static constexpr int PaletteSize = 256;

    static QImage quantize(const QImage &image);
};

} // namespace SorpeliCharts
