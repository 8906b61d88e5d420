// SPDX-License-Identifier: GPL-3.0-or-later
// Sorpeli, the band plan viewer of the Tavrix suite.
#include "TForm1.h"
#include "core/Maker.h"
#include "suite/RunTool.h"

int main(int argc, char** argv)
{
    const std::string_view maker = tavrix::maker::kCallSign;
    return tavrix::ui::runTool<tavrix::sorpeli::TForm1>(
        argc, argv, QStringLiteral("Sorpeli by ") + QString::fromUtf8(maker.data(), static_cast<qsizetype>(maker.size())));
}
