// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "ErrorBox.h"
#include "Fonts.h"

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tavrix::ui {

namespace {

// Settled before the application object exists.
int& beforeTheApplication(int& argc)
{
    // The suite finds its windows across programs through X11; under Wayland it runs through
    // XWayland, unless a platform was asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Each window's menu bar stays in the window, whose fixed size counts it, also on desktops
    // with a global menu. Asked for a native one, the first menu bar would ask the session's
    // message bus for a global menu (and, with no bus, try to start one) before the window shows.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    return argc;
}

// A signal handler may do next to nothing: it writes the signal to a socket that the event
// loop watches, and the closing happens there; and to one that a thread of its own watches,
// which bounds the way out even when the event loop is held up. The handler's writes never
// block: a flood of signals never stalls it.
int g_signalSocket[2] = {-1, -1};
int g_deadlineSocket[2] = {-1, -1};

void onTerminationSignal(int signalNumber)
{
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_signalSocket[0], &byte, 1);
    [[maybe_unused]] const ssize_t told = ::write(g_deadlineSocket[0], &byte, 1);
}

/// Once told of the end, ends the program when it has not ended by itself within the limit.
void watchTheDeadline()
{
    char byte = 0;
    while (::read(g_deadlineSocket[1], &byte, 1) < 0 && errno == EINTR) {
    }
    std::this_thread::sleep_for(Application::kTerminationLimit);
    std::fprintf(stderr, "%s: did not end in time after being asked to; ending now\n",
                 qPrintable(QCoreApplication::applicationName()));
    std::_Exit(0);
}

/// Boxes and dialogs that wait for an answer nobody may give: each is left as by Escape.
void closeOpenDialogs()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
            dialog->reject();
}
} // namespace

Application::Application(int& argc, char** argv) : QApplication(beforeTheApplication(argc), argv)
{
    // The windows were laid out for MS Sans Serif, a narrow bitmap face; the nearest stand-in
    // that a Linux desktop has is the metric twin of Arial, not the wider default sans.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")});
    // Menus, boxes and dialogs in the windows' own face too, so that a program loads one face.
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
}

void Application::closeOnTermination(QWidget* window)
{
    if (g_deadlineSocket[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_deadlineSocket) == 0) {
        // Its reading end blocks: the thread sleeps there until told.
        ::fcntl(g_deadlineSocket[1], F_SETFL, 0);
        std::thread(watchTheDeadline).detach();
    }
    const QPointer<QWidget> target(window);
    auto closeAndQuit = [target] {
        const char byte = 0;
        [[maybe_unused]] const ssize_t told = ::write(g_deadlineSocket[0], &byte, 1);
        reportErrorsOnStandardError();
        closeOpenDialogs();
        if (target)
            target->close();
        QCoreApplication::quit();
    };
    connect(this, &QGuiApplication::commitDataRequest, this, closeAndQuit);
    if (g_signalSocket[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalSocket) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalSocket[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [closeAndQuit] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(g_signalSocket[1], &byte, 1);
        closeAndQuit();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    guarded(activeWindow(), [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace tavrix::ui
