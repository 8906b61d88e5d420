// SPDX-License-Identifier: GPL-3.0-or-later
#include "XvfbServer.h"

#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a virtual X server and other programs as child processes, and acts on their windows as a
// separate X client. Children start through spawn(); XvfbServer and Process hold the pid and stop
// and reap the child in their destructors. closeWindow and X11Client connect to the display named
// by DISPLAY, which the XvfbServer constructor sets, so the server has to exist before they are
// used. xcb buffers requests, so the helpers that change a window finish with a round trip before
// they return.
extern char** environ;

namespace tavrix::test {

namespace {

// Every program a test starts is killed with the thread that started it, should the test die
// before its destructors run (a sanitiser's abort): nothing is left running, and nothing keeps
// the test runner's pipe open.
pid_t spawn(std::vector<std::string> args, posix_spawn_file_actions_t* actions)
{
    // setpriv sets the death signal and then executes the program in its own place, so the pid is
    // the program's. A program that cannot be found therefore shows up as an exit status of
    // setpriv, not as a failed spawn.
    args.insert(args.begin(), {"setpriv", "--pdeathsig", "KILL", "--"});
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    // The pointers lead into the strings of args, so args must not change between here and the
    // spawn.
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

} // namespace

XvfbServer::XvfbServer()
{
    // Xvfb picks a free display and writes its number to the pipe.
    int pipeFds[2];
    // A plain pipe without close-on-exec, because the server has to inherit the write end under
    // the number given to -displayfd.
    if (::pipe(pipeFds) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // Nothing of the test's own output is held open: a test that dies must not leave its
    // runner waiting for a server that still holds the test's pipe.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    m_pid = spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x800x24", "-nolisten",
                   "tcp", "-noreset"},
                  &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string number;
    pollfd ready{pipeFds[0], POLLIN, 0};
    char c = 0;
    // The write end is closed on this side, so a server that dies gives end of file and stops the
    // loop. A silent one stops it after ten seconds, counted anew for each byte.
    while (m_pid > 0 && ::poll(&ready, 1, 10000) > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(pipeFds[0]);
    if (number.empty())
        return;
    // A server that wrote 99 becomes ":99". The variables are process-wide, so programs started
    // later inherit them, and without WAYLAND_DISPLAY toolkits turn to X11.
    m_display = ":" + number;
    ::setenv("DISPLAY", m_display.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
}

XvfbServer::~XvfbServer()
{
    // SIGTERM, unlike the SIGKILL for Process, lets the server remove its lock file and socket.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

Process::Process(std::vector<std::string> args, const std::string& workingDirectory, const std::string& output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in order in the child, so a relative output path is resolved inside
    // workingDirectory, and the test's own directory stays as it is.
    posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    // With an empty output the program keeps the test's own stdout and stderr.
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    m_pid = spawn(std::move(args), &actions);
    posix_spawn_file_actions_destroy(&actions);
}

Process::~Process()
{
    // running() reaps a child that has ended, so the signal never goes to a pid the system may
    // have given to another process.
    if (running()) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

bool Process::running()
{
    // The pid check comes first because wait() can also return -1 for a program that never
    // started.
    return m_pid > 0 && wait(0) == -1;
}

int Process::wait(double seconds)
{
    // A stored status is final: once reaped, the pid can't be waited for again.
    if (m_pid <= 0 || m_status != -1)
        return m_status;
    waitFor(
        [&] {
            int status = 0;
            // Exit code 3 is kept as 3, and death by SIGKILL (9) as 137. Neither form can be -1,
            // which stands for not finished.
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return m_status != -1;
        },
        seconds);
    return m_status;
}

bool runProgram(std::vector<std::string> args)
{
    // Too slow a program yields -1 and so false, and the destructor then kills it.
    Process process(std::move(args), ".", "/dev/null");
    return process.wait(30) == 0;
}

} // namespace tavrix::test

#include <xcb/xcb.h>

namespace tavrix::test {

namespace {
void xcb_aux_sync_or_flush(xcb_connection_t* connection)
{
    // A round trip: everything sent before is done when the reply comes.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // The 0 asks the server to create a missing atom, so NONE comes back only when there is no
    // reply.
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}
} // namespace

void closeWindow(std::uint32_t window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure, and that object must be released as well.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(connection, "WM_PROTOCOLS");
    // WM_DELETE_WINDOW asks the program to close as a window manager's close button does, so its
    // own close handling runs; destroying the window would bypass it.
    event.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server sends the event to the client that created the window.
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // A round trip before leaving: the server has then delivered the message.
    xcb_aux_sync_or_flush(connection);
    xcb_disconnect(connection);
}

} // namespace tavrix::test

namespace tavrix::test {

X11Client::X11Client() : m_connection(xcb_connect(nullptr, nullptr)) {}

X11Client::~X11Client()
{
    xcb_disconnect(m_connection);
}

std::uint32_t X11Client::createWindow(const std::string& title, bool utf8)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const xcb_window_t window = xcb_generate_id(m_connection);
    // The window is never mapped, so a search finds it only with mappedOnly off.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 20, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    // _NET_WM_NAME carries UTF-8, while WM_NAME of type STRING is Latin-1; format 8 makes the
    // length a count of bytes.
    if (utf8) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(m_connection, "_NET_WM_NAME"),
                            atom(m_connection, "UTF8_STRING"), 8, static_cast<std::uint32_t>(title.size()),
                            title.data());
    } else {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(title.size()), title.data());
    }
    xcb_aux_sync_or_flush(m_connection);
    return window;
}

void X11Client::destroyWindow(std::uint32_t window)
{
    xcb_destroy_window(m_connection, window);
    xcb_aux_sync_or_flush(m_connection);
}

std::pair<int, int> X11Client::position(std::uint32_t window)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    // The window's own origin is translated to the root because its geometry is relative to its
    // parent, which may be a window manager's frame. No reply gives 0, 0.
    auto* reply = xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, screen->root, 0, 0), nullptr);
    std::pair<int, int> result{reply ? reply->dst_x : 0, reply ? reply->dst_y : 0};
    std::free(reply);
    return result;
}

void X11Client::move(std::uint32_t window, int left, int top)
{
    // The values must follow the order of the mask bits, x before y. A negative coordinate
    // survives the cast: the server reads the bits as signed.
    const std::uint32_t values[] = {static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top)};
    xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_aux_sync_or_flush(m_connection);
}

std::optional<std::pair<int, int>> X11Client::clickableCentre(std::uint32_t window)
{
    auto* attributes = xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window),
                                                       nullptr);
    // Viewable is stricter than mapped: the ancestors have to be mapped too.
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    auto* geometry = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
    const int width = geometry ? geometry->width : 0;
    const int height = geometry ? geometry->height : 0;
    std::free(geometry);
    constexpr int kSmallestIcon = 8;
    if (!viewable || width < kSmallestIcon || height < kSmallestIcon)
        return std::nullopt;
    const auto [left, top] = position(window);
    // A window 22 wide at left 100 gives x = 111.
    return std::pair<int, int>(left + width / 2, top + height / 2);
}

std::optional<std::pair<int, int>> X11Client::dockedIcon(const std::string& classPrefix)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // Depth first through the tray host's windows for the first of the wanted class.
    std::vector<xcb_window_t> pending{root};
    while (!pending.empty()) {
        const xcb_window_t window = pending.back();
        pending.pop_back();
        auto* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
        // A window can vanish between being listed and being queried; it is skipped.
        if (!tree)
            continue;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        for (int i = 0; i < count; ++i) {
            // The length 64 counts 32-bit units, so up to 256 bytes are read. WM_CLASS holds the
            // instance name, a null byte and the class name, so the prefix is compared with the
            // instance name.
            auto* property = xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
                nullptr);
            const std::string windowClass =
                property ? std::string(static_cast<const char*>(xcb_get_property_value(property)),
                                       static_cast<std::size_t>(xcb_get_property_value_length(property)))
                         : std::string();
            std::free(property);
            // Direct children of the root are passed over, so a program's own top-level window is
            // not taken for its icon.
            if (window != root && windowClass.rfind(classPrefix, 0) == 0) {
                // The id is copied out first, since children points into the tree reply freed
                // next.
                const xcb_window_t icon = children[i];
                std::free(tree);
                return clickableCentre(icon);
            }
            // Only the tray host's own subtree holds docked icons.
            if (window != root || windowClass.find("trayer") != std::string::npos)
                pending.push_back(children[i]);
        }
        std::free(tree);
    }
    return std::nullopt;
}

} // namespace tavrix::test
