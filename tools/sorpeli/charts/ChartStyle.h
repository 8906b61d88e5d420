// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BandPlan.h"

#include <QColor>
#include <QFont>
#include <QStringList>

namespace SorpeliCharts {

// Colours and fonts shared by the band charts, the legend and the title screen,
// so that the legend always explains the colours the charts use.
class ChartStyle
{
public:
    static QColor modeColour(ModeGroup mode);
    static QColor modeTextColour(ModeGroup mode);
    // Words for the inside of a segment, longest first; the painter takes the first that fits.
    static QStringList modeWords(ModeGroup mode);
    // What the legend says about a mode group.
    static QString modeDescription(ModeGroup mode);

    static QColor background() { return QColor(0xfb, 0xfa, 0xf5); }
    static QColor titleBackground() { return QColor(0x1c, 0x3d, 0x6b); }
    static QColor titleText() { return Qt::white; }
    static QColor titleSubText() { return QColor(0xc9, 0xdc, 0xf2); }
    static QColor noPrivilege() { return QColor(0xe2, 0xe2, 0xde); }
    static QColor frame() { return QColor(0x55, 0x55, 0x55); }
    static QColor ink() { return QColor(0x1a, 0x1a, 0x1a); }
    static QColor softInk() { return QColor(0x44, 0x44, 0x44); }
    static QColor guide() { return QColor(0x9a, 0x9a, 0x9a); }
    static QColor classBadge() { return QColor(0xd7, 0xe2, 0xf0); }

    // Fonts in pixel sizes: the pictures have fixed pixel sizes, whatever the screen.
    static QFont titleFont(); // band name
    static QFont spanFont();  // frequency range beside the name
    static QFont labelFont(); // scale labels, segment words
    static QFont classFont(); // class letters of a bar
    static QFont noteFont();  // footnotes and legend text
    static QFont boldNoteFont();
};

} // namespace SorpeliCharts
