// SPDX-License-Identifier: GPL-3.0-or-later
// The SWR calculator of the Tavrix suite.
#include "TForm1.h"
#include "suite/RunTool.h"

int main(int argc, char** argv)
{
    return tavrix::ui::runTool<tavrix::swr::TForm1>(argc, argv, QStringLiteral("SWR Calculator"));
}
