// SPDX-License-Identifier: GPL-3.0-or-later
// The harmonics calculator of the Tavrix suite. It sets no title of its own: its error boxes
// carry the program's name.
#include "HarmonicsWindow.h"
#include "suite/RunTool.h"

int main(int argc, char** argv)
{
    return tavrix::ui::runTool<tavrix::mivune::HarmonicsWindow>(argc, argv);
}
