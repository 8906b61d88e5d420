// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "ErrorBox.h"

namespace tavrix::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    guarded(activeWindow(), [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace tavrix::ui
