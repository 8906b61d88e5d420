// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "ErrorBox.h"
#include "Fonts.h"

#include <QFont>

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

Application::Application(int& argc, char** argv) : QApplication(preferX11(argc), argv)
{
    // The windows were laid out for MS Sans Serif, a narrow bitmap face; the nearest stand-in
    // that a Linux desktop has is the metric twin of Arial, not the wider default sans.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")});
    // Menus, boxes and dialogs in the windows' own face too, so that a program loads one face.
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    guarded(activeWindow(), [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace tavrix::ui
