// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Application.h"
#include "ApplicationTitle.h"

#include <QString>

namespace tavrix::ui {

/// The program entry of every tool: the application object, the title of its error boxes
/// (none: the program's name), the main window with its start-up, and the event loop. A tool
/// whose start-up refuses ends at once, showing nothing and writing nothing.
template <class MainWindow>
int runTool(int& argc, char** argv, const QString& title = {})
{
    Application app(argc, argv);
    if (!title.isEmpty())
        setApplicationTitle(title);
    MainWindow window;
    if (!window.startUp())
        return 0;
    app.closeOnTermination(&window);
    window.show();
    return app.exec();
}

} // namespace tavrix::ui
