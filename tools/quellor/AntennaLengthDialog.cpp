// SPDX-License-Identifier: GPL-3.0-or-later
#include "AntennaLengthDialog.h"

#include "core/ReferenceTables.h"
#include "suite/Fonts.h"
#include "suite/QtText.h"

#include <QFrame>
#include <QLabel>

namespace tavrix::quellor {

namespace {

QLabel* noteLine(QWidget* panel, const char* name, std::string_view text, QRect geometry, bool bold)
{
    auto* label = new QLabel(ui::toQString(text), panel);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(ui::pixelFont(QStringLiteral("Arial"), 13, bold));
    return label;
}

} // namespace

AntennaLengthDialog::AntennaLengthDialog(QWidget* owner) : PlacedDialog(owner, FirstPlace::CentreOfScreen, kCloseBoxOnly)
{
    setObjectName(QStringLiteral("antennaLengthDialog"));
    setWindowTitle(QStringLiteral("Length of Antenna"));
    setFixedSize(282, 114);

    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(0, 0, 281, 113);
    quarterWaveHeading = noteLine(panel, "quarterWaveHeading", tables::kQuarterWaveHeading, {64, 8, 144, 16}, true);
    quarterWaveRule = noteLine(panel, "quarterWaveRule", tables::kQuarterWaveRule, {8, 32, 262, 16}, false);
    halfWaveHeading = noteLine(panel, "halfWaveHeading", tables::kHalfWaveHeading, {72, 64, 121, 16}, true);
    halfWaveRule = noteLine(panel, "halfWaveRule", tables::kHalfWaveRule, {8, 88, 262, 16}, false);
}

} // namespace tavrix::quellor
