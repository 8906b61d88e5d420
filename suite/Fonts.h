// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

class QLabel;

namespace tavrix::ui {

/// A window font by family and character height in pixels. The families named are those of the
/// desktop the suite first lived on; the style hint finds a stand-in.
inline QFont pixelFont(const QString& family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

/// Widens a label whose text the stand-in font makes wider than its box, rather than clip it:
/// a centred label keeps its centre, and the label stays inside its parent.
void growToFit(QLabel* label);

} // namespace tavrix::ui
