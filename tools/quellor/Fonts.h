// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

namespace tavrix::quellor {

/// A font of the calculator's windows by family and character height in pixels. The families
/// named are those of the desktop the program first lived on; the style hint finds a stand-in.
inline QFont pixelFont(const QString& family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace tavrix::quellor
