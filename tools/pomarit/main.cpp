// SPDX-License-Identifier: GPL-3.0-or-later
// The radio horizon calculator of the Tavrix suite. It sets no title of its own: its error
// boxes carry the program's name.
#include "HorizonWindow.h"
#include "suite/RunTool.h"

int main(int argc, char** argv)
{
    return tavrix::ui::runTool<tavrix::pomarit::HorizonWindow>(argc, argv);
}
