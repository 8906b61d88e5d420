// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "ErrorBox.h"

namespace tavrix::ui {

namespace {

// The suite finds its windows across programs through X11; under Wayland it runs through
// XWayland. Chosen before the application object exists, unless a platform was asked for.
int& preferX11(int& argc)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return argc;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(preferX11(argc), argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    guarded(activeWindow(), [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace tavrix::ui
