// SPDX-License-Identifier: GPL-3.0-or-later
// The host in a real system tray: an X server of its own (Xvfb) and Debian's trayer as the
// tray. Minimizing hides the host into the tray only when there is a tray to come back from,
// and a click on the docked icon brings the main window back.
#include "TIDMain1.h"
#include "suite/Application.h"
#include "tests/support/XvfbServer.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <xcb/xcb.h>

namespace {

class SilentPlayer : public tavrix::SoundPlayer
{
public:
    void play(const std::vector<std::string>&) override {}
};

// The root position of the tray icon that the tray host has docked, or nothing yet.
std::optional<QPoint> dockedIconPosition()
{
    // Qt names the icon's window after the program, as it does every window of its own.
    const std::string ownClass = QCoreApplication::applicationName().toStdString();
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::optional<QPoint> found;
    // Depth-first through the tray host's windows for the one of our window class.
    std::vector<xcb_window_t> pending{root};
    while (!pending.empty() && !found) {
        const xcb_window_t window = pending.back();
        pending.pop_back();
        auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        if (!tree)
            continue;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            const xcb_window_t child = children[i];
            auto* property = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, child, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr);
            const std::string windowClass = property ? std::string(static_cast<const char*>(xcb_get_property_value(property)),
                                                                   xcb_get_property_value_length(property))
                                                     : std::string();
            free(property);
            if (window != root && windowClass.rfind(ownClass, 0) == 0) {
                auto* where = xcb_translate_coordinates_reply(
                    connection, xcb_translate_coordinates(connection, child, root, 0, 0), nullptr);
                if (where)
                    found = QPoint(where->dst_x, where->dst_y);
                free(where);
                break;
            }
            // Only the tray host's own subtree holds docked icons.
            if (window != root || windowClass.find("trayer") != std::string::npos)
                pending.push_back(child);
        }
        free(tree);
    }
    xcb_disconnect(connection);
    return found;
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
    SilentPlayer player;
    tavrix::TIDMain1 host(dir.path().toStdString() + "/", player);
    QVERIFY(host.FormCreate());
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // No tray: a minimized host stays an ordinary window, reachable from the desktop.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    host.showMinimized();
    QTest::qWait(200);
    QVERIFY(host.isVisible());

    tavrix::test::Process trayer({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                                  "--height", "24", "--SetDockType", "true", "--transparent", "false"},
                                 ".");
    QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(dockedIconPosition().has_value(), 10000);

    host.showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    host.showMinimized();
    QTRY_VERIFY(!host.isVisible());

    const QPoint icon = *dockedIconPosition();
    QVERIFY(tavrix::test::runProgram({"xdotool", "mousemove", std::to_string(icon.x() + 8),
                                      std::to_string(icon.y() + 8), "click", "1"}));
    QTRY_VERIFY_WITH_TIMEOUT(host.isVisible(), 5000);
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
