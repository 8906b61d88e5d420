// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyingGuard.h"

#include "core/IntegerText.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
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

/// The guard process, its socket and the keying it watches, under one lock that the caller's
/// thread (the announcements') and the thread that replaces an ended guard share.
class KeyingGuard::Watch
{
public:
    Watch(std::string program, TransmitterSettings settings)
        : m_program(std::move(program)), m_settings(std::move(settings))
    {
    }
    ~Watch()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        wakeThread();
        if (m_thread.joinable())
            m_thread.join();
        const std::lock_guard lock(m_mutex);
        stop();
        for (const int fd : m_wake)
            if (fd >= 0)
                ::close(fd);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    std::optional<std::string> keying(std::chrono::milliseconds atMost)
    {
        const std::lock_guard lock(m_mutex);
        const auto now = Clock::now();
        m_keyedUntil = now + atMost;
        const std::string message = keyMessage(atMost);
        if (m_socket >= 0 && send(message))
            return std::nullopt;
        // A guard that has ended since, and the thread has not replaced yet, is replaced here.
        stop();
        std::optional<std::string> problem = start(now);
        if (!problem && !send(message)) {
            stop();
            problem = endedAtItsStart();
        }
        if (problem)
            failed(now, *problem);
        tellFault();
        return problem;
    }

    void unkeyed()
    {
        const std::lock_guard lock(m_mutex);
        m_keyedUntil.reset();
        if (m_socket >= 0)
            send(std::string(kUnkeyedMessage));
    }

    pid_t pid() const
    {
        const std::lock_guard lock(m_mutex);
        return m_pid;
    }

    std::string fault() const
    {
        const std::lock_guard lock(m_mutex);
        return m_fault;
    }

    void onFaultChanged(std::function<void(const std::string&)> listener)
    {
        const std::lock_guard lock(m_mutex);
        m_listener = std::move(listener);
    }

private:
    // Everything below runs under m_mutex.

    std::string endedAtItsStart() const
    {
        return "The transmitter guard " + m_program + " ended at its start";
    }

    /// No guard runs, for `why`: the thread tries again after a wait that grows.
    void failed(Clock::time_point now, std::string why)
    {
        m_fault = std::move(why);
        m_settleAt.reset();
        m_restartAt = now + m_restartWait;
        m_restartWait = std::min<Clock::duration>(2 * m_restartWait, kLongestRestartWait);
    }

    /// The listener hears a fault that changed. It is called with the lock held, so it never
    /// hears two changes out of order; it must not call back into the guard.
    void tellFault()
    {
        if (m_fault == m_faultTold)
            return;
        m_faultTold = m_fault;
        if (m_listener)
            m_listener(m_fault);
    }

    bool send(const std::string& message)
    {
        std::size_t sent = 0;
        while (sent < message.size()) {
            const ssize_t n = ::send(m_socket, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    std::optional<std::string> start(Clock::time_point now)
    {
        reapEnded();
        if (!m_thread.joinable()) {
            if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
                return "The transmitter guard cannot be watched: " + std::string(std::strerror(errno));
            m_thread = std::thread([this] { replaceEndedGuards(); });
        }
        m_restartAt.reset();
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return "The transmitter guard cannot start: " + std::string(std::strerror(errno));

        // The guard reads the host on its standard input, holds nothing else of the host's, and sits
        // in a session of its own: a Ctrl+C or a hang-up in the host's terminal leaves it watching.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        for (const int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGCHLD})
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes,
                                 POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        std::vector<std::string> arguments{m_program};
        for (std::string& argument : KeyingGuard::arguments(m_settings))
            arguments.push_back(std::move(argument));
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        pid_t pid = 0;
        const int error = ::posix_spawn(&pid, m_program.c_str(), &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        if (error != 0) {
            ::close(ends[0]);
            return "The transmitter guard " + m_program + " cannot start: " + std::strerror(error);
        }
        m_socket = ends[0];
        m_pid = pid;
        ++m_generation;
        m_startedAt = now;
        m_settleAt = now + kSettleTime;
        // The thread watches the new socket from now on.
        wakeThread();
        return std::nullopt;
    }

    void stop()
    {
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
        if (m_pid == 0)
            return;
        const pid_t pid = std::exchange(m_pid, 0);
        // A guard with nothing to unkey ends at once; one still unkeying goes on, and is reaped later.
        for (int look = 0; look < 50; ++look) {
            if (::waitpid(pid, nullptr, WNOHANG) != 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const std::lock_guard lock(endingMutex());
        endingGuards().push_back(pid);
    }

    /// The guard has ended while this object lives: another at once, told of the keying under
    /// way; or, for one that ended at its start, after a wait.
    void guardEnded(Clock::time_point now)
    {
        const bool atItsStart = now - m_startedAt < kSettleTime;
        stop();
        if (atItsStart) {
            failed(now, endedAtItsStart());
            return;
        }
        restart(now);
    }

    void restart(Clock::time_point now)
    {
        if (auto problem = start(now)) {
            failed(now, std::move(*problem));
            return;
        }
        // With what is left of its bound: none left, and the new guard unkeys at once.
        if (m_keyedUntil)
            send(keyMessage(std::chrono::ceil<std::chrono::milliseconds>(*m_keyedUntil - now)));
    }

    void wakeThread()
    {
        if (m_wake[1] >= 0) {
            const char byte = 0;
            [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
        }
    }

    /// The thread: sees a guard end (its end of the socket closes: it never writes), starts the
    /// next, and clears a fault once a guard has settled.
    void replaceEndedGuards()
    {
        std::unique_lock lock(m_mutex);
        while (!m_ending) {
            const auto now = Clock::now();
            if (m_restartAt && now >= *m_restartAt && m_socket < 0)
                restart(now);
            if (m_settleAt && now >= *m_settleAt) {
                m_settleAt.reset();
                if (m_socket >= 0) {
                    m_fault.clear();
                    m_restartWait = kSettleTime;
                }
            }
            tellFault();

            std::optional<Clock::time_point> next = m_restartAt;
            if (m_settleAt && (!next || *m_settleAt < *next))
                next = m_settleAt;
            const int socket = m_socket;
            const std::uint64_t generation = m_generation;
            lock.unlock();
            const int timeout =
                next ? int(std::clamp<std::int64_t>(
                           std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count(), 0,
                           60000))
                     : -1;
            pollfd watched[] = {{socket, POLLIN | POLLRDHUP, 0}, {m_wake[0], POLLIN, 0}};
            const int ready = ::poll(watched, 2, timeout);
            char drained[64];
            while (ready > 0 && (watched[1].revents & POLLIN) &&
                   ::read(m_wake[0], drained, sizeof drained) > 0) {
            }
            lock.lock();
            if (ready <= 0 || socket < 0 || generation != m_generation || socket != m_socket ||
                !(watched[0].revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)))
                continue;
            char byte = 0;
            const ssize_t peeked = ::recv(m_socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            if (peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                guardEnded(Clock::now());
        }
    }

    const std::string m_program;
    const TransmitterSettings m_settings;

    mutable std::mutex m_mutex;
    int m_socket = -1;
    pid_t m_pid = 0;
    std::uint64_t m_generation = 0; ///< of the guard started last
    Clock::time_point m_startedAt{};
    /// The keying under way, as the guard was told of it.
    std::optional<Clock::time_point> m_keyedUntil;
    std::optional<Clock::time_point> m_restartAt;
    std::optional<Clock::time_point> m_settleAt; ///< a fault clears once a guard runs till then
    Clock::duration m_restartWait = kSettleTime;
    std::string m_fault;
    std::string m_faultTold;
    std::function<void(const std::string&)> m_listener;
    bool m_ending = false;
    int m_wake[2] = {-1, -1}; ///< tells the thread to look again
    std::thread m_thread;
};

KeyingGuard::KeyingGuard(std::string program, TransmitterSettings settings)
    : m_watch(std::make_unique<Watch>(std::move(program), std::move(settings)))
{
}

KeyingGuard::KeyingGuard(KeyingGuard&& other) noexcept = default;

KeyingGuard::~KeyingGuard() = default;

std::optional<std::string> KeyingGuard::keying(std::chrono::milliseconds atMost)
{
    return m_watch->keying(atMost);
}

void KeyingGuard::unkeyed()
{
    m_watch->unkeyed();
}

pid_t KeyingGuard::pid() const
{
    return m_watch->pid();
}

std::string KeyingGuard::fault() const
{
    return m_watch->fault();
}

void KeyingGuard::onFaultChanged(std::function<void(const std::string& fault)> listener)
{
    m_watch->onFaultChanged(std::move(listener));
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

} // namespace tavrix
