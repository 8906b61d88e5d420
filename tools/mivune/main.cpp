// SPDX-License-Identifier: GPL-3.0-or-later
// The harmonics calculator of the Tavrix suite. It sets no title of its own: its error boxes
// carry the program's name.
#include "TForm1.h"
#include "suite/Application.h"

int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    tavrix::mivune::TForm1 window;
    if (!window.FormCreate())
        return 0; // refused at start: nothing shown, nothing written
    window.show();
    return app.exec();
}
