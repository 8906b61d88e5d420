// SPDX-License-Identifier: GPL-3.0-or-later
// Tavrix, the station-ID timer: the host of the suite.
#include "ExitWatchdog.h"
#include "HostWindow.h"
#include "PresenceWindow.h"
#include "audio/AlsaPlayer.h"
#include "radio/HamlibTransmitter.h"
#include "core/ExecutableDirectory.h"
#include "core/InstanceLock.h"
#include "suite/Application.h"
#include "suite/ApplicationTitle.h"
#include "suite/Dialogs.h"
#include "suite/X11Windows.h"

#include <QDir>
#include <clocale>

int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    tavrix::ui::setApplicationTitle(QStringLiteral("Tavrix"));
    // hamlib reads a rigctld's numbers under the C library's "C" numeric locale and switches to it
    // itself, from whichever thread keys; settled here, before any other thread runs, it never
    // has to. Nothing of the host's reads that locale: numbers are Qt's and the core's own.
    std::setlocale(LC_NUMERIC, "C");

    const std::string folder =
        tavrix::executableDirectory(argc > 0 ? argv[0] : "", QDir::currentPath().toStdString(),
                                    QCoreApplication::applicationDirPath().toStdString());
    // One host at a time. The lock beside the settings file is taken before anything else, so
    // that of two hosts started together one always sees the other; the window search finds a
    // host of an earlier release, which takes no lock.
    const tavrix::InstanceLock lock(folder + "tavrix.lock");
    if (lock.state() == tavrix::InstanceLock::State::HeldByOther ||
        tavrix::ui::findWindowByClass(tavrix::windowclass::kHost.name) != 0) {
        tavrix::ui::dialogs().message(nullptr, tavrix::ui::MessageKind::Information,
                                      QStringLiteral("Tavrix Already Running..."), tavrix::ui::MessageButtons::Ok);
        return 0;
    }

    // Declared before the window, so that it outlives the window's clean-up, which it bounds to
    // two and a half seconds once the event loop has ended.
    tavrix::ExitWatchdog watchdog(std::chrono::milliseconds(2500));
    tavrix::AlsaPlayer player(folder + "alert.wav");
    // Every keying is watched by the guard, from beside the host.
    const std::string guard = folder + "tavrix-guard";
    tavrix::HostWindow main(folder, player, [guard](const tavrix::TransmitterSettings& settings) {
        return tavrix::makeTransmitter(settings, guard);
    });
    if (!main.startUp())
        return 0; // ended during start-up: nothing is shown and nothing written
    tavrix::PresenceWindow presence;
    // Closed from the tray menu while hidden, the main window is no visible window whose close
    // would end the program by itself.
    QObject::connect(&main, &tavrix::HostWindow::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    app.closeOnTermination(&main);
    main.show();
    const int code = app.exec();
    watchdog.arm();
    return code;
}
