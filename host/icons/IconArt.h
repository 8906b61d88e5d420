// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// The host's icons, drawn from pixel tables so that the 32-pixel pictures are exact:
// the hand-held radio of the tray in its three display states, and the program icon
// with the words TIME TO ID.
class IconArt
{
public:
    enum class Display {
        Unlit, // cyan: the ID is off
        Lit,   // yellow: the ID is on
        Dark,  // neutral, before start-up has switched the ID on or off
    };

    // 32 x 32, indexed colours (well under 256), transparent around the radio.
    static QImage radio(Display display);

    // 32 x 32, at most 16 indexed colours.
    static QImage timeToId();

    // The same design drawn smoothly for the desktop's larger icon sizes.
    static QImage timeToId(int size);

    // The same design as a scalable picture for the icon theme.
    static QString timeToIdSvg();
};
