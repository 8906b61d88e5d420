// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace SorpeliCharts {

// Draws the main screen (BP): the program's title artwork with the maker's credit.
class TitleScreenPainter
{
public:
    static constexpr int Width = 400;
    static constexpr int Height = 200;

    static QImage paint(); // full colour; reduced to 256 colours when stored
};

} // namespace SorpeliCharts
