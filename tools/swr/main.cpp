// SPDX-License-Identifier: GPL-3.0-or-later
// The SWR calculator of the Tavrix suite.
#include "TForm1.h"
#include "suite/Application.h"
#include "suite/ApplicationTitle.h"

int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    tavrix::ui::setApplicationTitle(QStringLiteral("SWR Calculator"));
    tavrix::swr::TForm1 window;
    if (!window.FormCreate())
        return 0; // refused at start: nothing shown, nothing written
    window.show();
    return app.exec();
}
