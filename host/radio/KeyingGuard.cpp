// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyingGuard.h"

#include "core/IntegerText.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

// Runs the guard as a child process and talks to it over a socket pair whose other end is the
// child's standard input. keying() sends a key line; if there is no socket or the send fails, it
// stops what is left, starts a new process and sends the line once more. unkeyed() never starts
// one. stop() closes the socket, waits briefly, and puts a child that is still running on a
// process-wide list that the next start() of any instance reaps.
extern char** environ;

namespace tavrix {

namespace {

/// Guards that were told to end while they still had an unkey to make: reaped once they have.
std::mutex& endingMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Touch this list only with endingMutex() held, since every instance shares it.
std::vector<pid_t>& endingGuards()
{
    static std::vector<pid_t> pids;
    return pids;
}

void reapEnded()
{
    const std::lock_guard lock(endingMutex());
    // waitpid gives 0 while the child still runs, which keeps its pid listed. A reaped child gives
    // its pid and an unknown one -1, and both are dropped.
    std::erase_if(endingGuards(), [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

constexpr std::string_view kMethod = "--method=";
constexpr std::string_view kRigModel = "--rig-model=";
constexpr std::string_view kRigPort = "--rig-port=";
constexpr std::string_view kRigBaud = "--rig-baud=";
constexpr std::string_view kPttPort = "--ptt-port=";

} // namespace

KeyingGuard::KeyingGuard(std::string program, TransmitterSettings settings)
    : m_program(std::move(program)), m_settings(std::move(settings))
{
}

// The source is left with -1 and 0, so its destructor neither closes the socket nor waits for the
// process that moved here.
KeyingGuard::KeyingGuard(KeyingGuard&& other) noexcept
    : m_program(std::move(other.m_program)), m_settings(std::move(other.m_settings)),
      m_socket(std::exchange(other.m_socket, -1)), m_pid(std::exchange(other.m_pid, 0))
{
}

KeyingGuard::~KeyingGuard()
{
    stop();
}

std::vector<std::string> KeyingGuard::arguments(const TransmitterSettings& settings)
{
    // Each value is joined to its prefix in one argument, as in "--rig-model=2", so an empty port
    // still arrives and a path with spaces needs no quoting.
    std::vector<std::string> arguments{std::string(kMethod) + std::string(pttMethodWord(settings.method)),
                                       std::string(kRigModel) + std::to_string(settings.rigModel),
                                       std::string(kRigPort) + settings.rigPort,
                                       std::string(kPttPort) + settings.pttPort};
    // An unset speed is left out, and settingsFrom() then keeps the default.
    if (settings.rigBaud)
        arguments.push_back(std::string(kRigBaud) + std::to_string(*settings.rigBaud));
    return arguments;
}

// Reads strictly: an unknown argument or a number that does not parse rejects the whole list, and
// the method must be present. Other absent settings keep their defaults, and a repeated one takes
// its last value.
std::optional<TransmitterSettings> KeyingGuard::settingsFrom(const std::vector<std::string>& arguments)
{
    TransmitterSettings settings;
    bool method = false;
    for (const std::string& argument : arguments) {
        const auto number = [&](std::string_view prefix) {
            return parseInteger(std::string_view(argument).substr(prefix.size()));
        };
        if (argument.starts_with(kMethod)) {
            settings.method = pttMethodFromWord(std::string_view(argument).substr(kMethod.size()));
            method = true;
        } else if (argument.starts_with(kRigModel)) {
            const auto model = number(kRigModel);
            if (!model)
                return std::nullopt;
            settings.rigModel = static_cast<int>(*model);
        } else if (argument.starts_with(kRigPort)) {
            settings.rigPort = argument.substr(kRigPort.size());
        } else if (argument.starts_with(kRigBaud)) {
            const auto baud = number(kRigBaud);
            if (!baud)
                return std::nullopt;
            settings.rigBaud = static_cast<int>(*baud);
        } else if (argument.starts_with(kPttPort)) {
            settings.pttPort = argument.substr(kPttPort.size());
        } else {
            return std::nullopt;
        }
    }
    if (!method)
        return std::nullopt;
    return settings;
}

std::string KeyingGuard::keyMessage(std::chrono::milliseconds atMost)
{
    // A bound already past is sent as zero: -5 ms gives "key 0\n".
    return "key " + std::to_string(std::max<std::int64_t>(0, atMost.count())) + "\n";
}

std::optional<std::string> KeyingGuard::keying(std::chrono::milliseconds atMost)
{
    const std::string message = keyMessage(atMost);
    // A guard that has died since (killed on its own, say) is started afresh.
    if (m_socket >= 0 && send(message))
        return std::nullopt;
    // Clears the old socket and pid first, because start() overwrites both and would otherwise
    // leak them.
    stop();
    if (auto problem = start())
        return problem;
    if (!send(message)) {
        stop();
        return "The transmitter guard " + m_program + " ended at its start";
    }
    return std::nullopt;
}

void KeyingGuard::unkeyed()
{
    // A failed send is ignored here; the next keying() meets the same dead socket and starts a new
    // guard.
    if (m_socket >= 0)
        send(std::string(kUnkeyedMessage));
}

bool KeyingGuard::send(const std::string& message)
{
    std::size_t sent = 0;
    while (sent < message.size()) {
        // MSG_NOSIGNAL turns a vanished guard into an error return; without it SIGPIPE could end
        // the host. A stream socket may take only part of the message, so the loop goes on from
        // `sent`.
        const ssize_t n = ::send(m_socket, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> KeyingGuard::start()
{
    reapEnded();
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return "The transmitter guard cannot start: " + std::string(std::strerror(errno));

    // The guard reads the host on its standard input, holds nothing else of the host's, and sits
    // in a session of its own: a Ctrl+C or a hang-up in the host's terminal leaves it watching.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy on standard input loses close-on-exec, while both original ends keep it. Another
    // child holding ends[0] would keep the guard from seeing the stream close when the host ends.
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    // Actions run in the order they were added, so the socket is duplicated before its original is
    // closed here. Standard output and error stay open.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // Ignored signals and the signal mask outlast an exec, so both are reset to keep the host's
    // choices out of the guard.
    for (const int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGCHLD})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> arguments{m_program};
    for (std::string& argument : KeyingGuard::arguments(m_settings))
        arguments.push_back(std::move(argument));
    // These pointers lead into `arguments`, which must stay unchanged until the spawn returns.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, m_program.c_str(), &actions, &attributes, argv.data(), environ);
    // Needed whether or not the spawn worked. The host's copy of the guard's end goes too: while
    // it was open, a send to a dead guard would still succeed.
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    // posix_spawn returns its error number directly, so errno is not consulted.
    if (error != 0) {
        ::close(ends[0]);
        return "The transmitter guard " + m_program + " cannot start: " + std::strerror(error);
    }
    m_socket = ends[0];
    m_pid = pid;
    return std::nullopt;
}

void KeyingGuard::stop()
{
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    if (m_pid == 0)
        return;
    // Forgetting the pid first means a later stop(), such as the destructor's, cannot wait for it
    // or list it twice.
    const pid_t pid = std::exchange(m_pid, 0);
    // A guard with nothing to unkey ends at once; one still unkeying goes on, and is reaped later.
    for (int look = 0; look < 50; ++look) {
        // Fifty looks 2 ms apart hold the caller for about 100 ms at most.
        if (::waitpid(pid, nullptr, WNOHANG) != 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::lock_guard lock(endingMutex());
    endingGuards().push_back(pid);
}

} // namespace tavrix
