// SPDX-License-Identifier: GPL-3.0-or-later
// Sorpeli, the band plan viewer of the Tavrix suite.
#include "BandPlanWindow.h"
#include "core/Maker.h"
#include "suite/QtText.h"
#include "suite/RunTool.h"

int main(int argc, char** argv)
{
    const std::string_view maker = tavrix::maker::kCallSign;
    return tavrix::ui::runTool<tavrix::sorpeli::BandPlanWindow>(
        argc, argv, QStringLiteral("Sorpeli by ") + tavrix::ui::toQString(maker));
}
