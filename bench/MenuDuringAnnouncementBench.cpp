// SPDX-License-Identifier: GPL-3.0-or-later
// How long the host's Settings menu takes to open after a click, idle and while a six-letter
// CW call sign plays, on a private X server and a sound server that plays in real time. The
// click is posted to the window's event queue as the X server's would be, so a window thread
// busy with the sound shows as a late menu.
// Usage: menu_during_announcement_bench [rounds]
#include "HostWindow.h"
#include "audio/AlsaPlayer.h"
#include "suite/Application.h"
#include "tests/support/Files.h"
#include "tests/support/PulseNullSink.h"
#include "tests/support/XvfbServer.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

/// Milliseconds from the click on "Settings" to its menu on the screen.
double openSettingsMenu(tavrix::HostWindow& host)
{
    QMenuBar* bar = host.menuBar();
    auto* menu = host.findChild<QMenu*>(QStringLiteral("settingsMenu"));
    const QPoint at = bar->actionGeometry(menu->menuAction()).center();
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::postEvent(bar, new QMouseEvent(QEvent::MouseButtonPress, at, bar->mapToGlobal(at),
                                                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    while (!(menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    menu->hide();
    QCoreApplication::processEvents();
    return ms;
}

void wait(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void report(const char* what, std::vector<double> figures)
{
    std::sort(figures.begin(), figures.end());
    std::printf("%-28s median %7.1f ms   worst %7.1f ms   (%zu rounds)\n", what, figures[figures.size() / 2],
                figures.back(), figures.size());
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    tavrix::test::XvfbServer xvfb;
    tavrix::test::PulseNullSink sink;
    if (!xvfb.running() || !sink.running()) {
        std::fprintf(stderr, "needs Xvfb and PulseAudio: %s\n", sink.why().c_str());
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    tavrix::ui::Application app(argc, argv);

    const std::string folder = tavrix::test::makeTempFolder("tavrix-menu-bench");
    std::filesystem::create_directory_symlink(TAVRIX_SOUNDS "/wav_c", folder + "wav_c");
    tavrix::test::writeFile(folder + "tavrix.ini", "[Settings]\nCallSign=N0CALL\nSound_Type=CC\n");
    tavrix::AlsaPlayer player(TAVRIX_SOUNDS "/alert.wav");
    {
        tavrix::HostWindow host(folder, player);
        if (!host.startUp())
            return 1;
        host.show();
        wait(500);

        std::vector<double> idle, busy;
        for (int i = 0; i < rounds; ++i) {
            idle.push_back(openSettingsMenu(host));
            wait(50);
        }
        for (int i = 0; i < rounds; ++i) {
            host.testSound();
            wait(300); // well into the call sign
            if (!host.isAnnouncing()) {
                std::fprintf(stderr, "the announcement did not play\n");
                return 1;
            }
            busy.push_back(openSettingsMenu(host));
            while (host.isAnnouncing())
                wait(20);
        }
        report("idle", idle);
        report("during an announcement", busy);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
