// SPDX-License-Identifier: GPL-3.0-or-later
// The Ohm's law calculator of the Tavrix suite.
#include "TTForm1.h"
#include "suite/Application.h"
#include "suite/ApplicationTitle.h"

int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    // The task bar and the error boxes name the program without the caption's apostrophe.
    tavrix::ui::setApplicationTitle(QStringLiteral("Ohms Law Calculator"));
    tavrix::quellor::TTForm1 window;
    if (!window.FormCreate())
        return 0; // refused at start: nothing shown, nothing written
    window.show();
    return app.exec();
}
