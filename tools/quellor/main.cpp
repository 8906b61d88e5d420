// SPDX-License-Identifier: GPL-3.0-or-later
// The Ohm's law calculator of the Tavrix suite.
#include "OhmsLawWindow.h"
#include "suite/RunTool.h"

int main(int argc, char** argv)
{
    // The task bar and the error boxes name the program without the caption's apostrophe.
    return tavrix::ui::runTool<tavrix::quellor::OhmsLawWindow>(argc, argv, QStringLiteral("Ohms Law Calculator"));
}
