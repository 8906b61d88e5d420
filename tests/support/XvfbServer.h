// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <sys/types.h>
#include <vector>

namespace tavrix::test {

/// A private X server (Xvfb) on a display number of its own choosing; this process's DISPLAY
/// points at it while it runs. Stopped on destruction.
class XvfbServer
{
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return !m_display.empty(); }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

/// A program started without a shell, with this process's environment. It is killed when the
/// thread that started it ends.
class Process
{
public:
    /// `output`, when given, receives the program's standard output; its errors go nowhere.
    Process(std::vector<std::string> args, const std::string& workingDirectory, const std::string& output = {});
    ~Process(); ///< kills the program if it still runs
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return m_pid; }
    /// Waits up to `seconds` for the program to end; its exit status, or -1 if it still runs.
    int wait(double seconds);
    bool running();

private:
    pid_t m_pid = -1;
    int m_status = -1;
};

/// Runs a program to its end (no shell), its output going nowhere; true when it exits with status 0.
bool runProgram(std::vector<std::string> args);

/// Polls `condition` every 20 ms for up to `seconds`.
template <class Condition>
bool waitFor(Condition condition, double seconds);

} // namespace tavrix::test

#include <chrono>
#include <thread>

template <class Condition>
bool tavrix::test::waitFor(Condition condition, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

namespace tavrix::test {
/// Asks a top-level window to close, as its close box would (WM_DELETE_WINDOW).
void closeWindow(std::uint32_t window);
} // namespace tavrix::test

struct xcb_connection_t;

namespace tavrix::test {
/// A connection of the test's own to the X server, for windows that stand in for other
/// programs' (a host's presence window, say). Its windows go with it.
class X11Client
{
public:
    X11Client();
    ~X11Client();
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;

    /// A top-level window, never mapped, titled `title` (WM_NAME, and _NET_WM_NAME when `utf8`).
    std::uint32_t createWindow(const std::string& title, bool utf8 = false);
    void destroyWindow(std::uint32_t window);
    /// The window's top-left corner on the screen.
    std::pair<int, int> position(std::uint32_t window);
    /// Moves another program's top-level window, as a window manager would.
    void move(std::uint32_t window, int left, int top);
    /// The centre, on the root window, of an icon docked in the tray host (a window whose WM_CLASS
    /// starts with `classPrefix`, inside a window of trayer's), or nothing while none is docked,
    /// mapped and given a size that a click can hit. A busy tray host may still be laying out its
    /// panel when the icon first shows: a caller that clicks waits for two reads that agree.
    std::optional<std::pair<int, int>> dockedIcon(const std::string& classPrefix);

private:
    std::optional<std::pair<int, int>> clickableCentre(std::uint32_t window);

    xcb_connection_t* m_connection;
};
} // namespace tavrix::test
