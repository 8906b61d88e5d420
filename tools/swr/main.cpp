// SPDX-License-Identifier: GPL-3.0-or-later
// The SWR calculator of the Tavrix suite.
#include "SwrWindow.h"
#include "suite/RunTool.h"

int main(int argc, char** argv)
{
    return tavrix::ui::runTool<tavrix::swr::SwrWindow>(argc, argv, QStringLiteral("SWR Calculator"));
}
