// SPDX-License-Identifier: GPL-3.0-or-later
// The host in a real system tray: an X server of its own (Xvfb) and Debian's trayer as the
// tray. Minimizing hides the host into the tray only when there is a tray to come back from,
// and a click on the docked icon brings the main window back.
#include "HostWindow.h"
#include "TrayIcon.h"
#include "suite/Application.h"
#include "tests/support/RecordingPlayer.h"
#include "tests/support/XvfbServer.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {


// The centre of the tray icon that the tray host has docked, or nothing yet.
std::optional<QPoint> dockedIconCentre()
{
    // Qt names the icon's window after the program, as it does every window of its own.
    tavrix::test::X11Client client;
    const auto icon = client.dockedIcon(QCoreApplication::applicationName().toStdString());
    return icon ? std::optional<QPoint>(QPoint(icon->first, icon->second)) : std::nullopt;
}

// The docked icon's centre once the tray host has done laying out its panel: a loaded tray
// host docks the icon first and moves it into place a little later.
std::optional<QPoint> settledDockedIconCentre()
{
    std::optional<QPoint> last;
    for (int read = 0; read < 100; ++read) { // twenty seconds at most
        const std::optional<QPoint> now = dockedIconCentre();
        if (now && now == last)
            return now;
        last = now;
        QTest::qWait(200);
    }
    return std::nullopt;
}

} // namespace

class HostTrayTest : public QObject
{
    Q_OBJECT

private slots:
    void minimizeHidesIntoTheTrayAndAClickBringsItBack();
};

void HostTrayTest::minimizeHidesIntoTheTrayAndAClickBringsItBack()
{
    QTemporaryDir dir;
    std::ofstream(dir.path().toStdString() + "/tavrix.ini") << "[Settings]\nCallSign=Q1ABC\n";
    tavrix::test::RecordingPlayer player;
    tavrix::HostWindow host(dir.path().toStdString() + "/", player);
    QVERIFY(host.startUp());
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host, 10000));

    // No tray: a minimized host stays an ordinary window, reachable from the desktop.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    host.showMinimized();
    QVERIFY(host.isMinimized());
    // The host hides from a zero timer set as it was minimized: once a zero timer set after it
    // has fired, so has the host's.
    bool settled = false;
    QTimer::singleShot(0, [&] { settled = true; });
    QTRY_VERIFY_WITH_TIMEOUT(settled, 10000);
    QVERIFY(host.isVisible());

    tavrix::test::Process trayer({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                                  "--height", "24", "--SetDockType", "true", "--transparent", "false"},
                                 ".", "/dev/null");
    QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(dockedIconCentre().has_value(), 20000);

    host.showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&host, 10000));
    host.showMinimized();
    QTRY_VERIFY_WITH_TIMEOUT(!host.isVisible(), 10000);

    const std::optional<QPoint> icon = settledDockedIconCentre();
    QVERIFY(icon.has_value());
    QVERIFY(tavrix::test::runProgram(
        {"xdotool", "mousemove", std::to_string(icon->x()), std::to_string(icon->y()), "click", "1"}));
    QTRY_VERIFY_WITH_TIMEOUT(host.isVisible(), 10000);
    QVERIFY(!host.isMinimized());
}

int main(int argc, char** argv)
{
    tavrix::test::XvfbServer x;
    if (!x.running()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    tavrix::ui::Application app(argc, argv);
    HostTrayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HostTrayTest.moc"
