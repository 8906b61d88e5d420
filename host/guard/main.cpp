// SPDX-License-Identifier: GPL-3.0-or-later
// tavrix-guard: unkeys the station's transmitter when the host cannot. The host starts it with
// how the station is keyed, and tells it on standard input of each key ("key <ms>": keyed now,
// for at most that long) and each unkey that got through ("unkeyed"). It keys nothing itself.
// It unkeys through a connection or line of its own when a keying outlasts its bound, or when
// the host ends while keyed, in whatever way: the system closes the host's end of the socket
// then, which reads here as the end of the input. It ends once the host has ended and nothing
// is keyed.
#include "core/IntegerText.h"
#include "core/KeyingWatch.h"
#include "radio/HamlibTransmitter.h"
#include "radio/KeyingGuard.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <string>
#include <sys/signalfd.h>
#include <unistd.h>
#include <vector>

namespace {

using tavrix::KeyingWatch;
using Clock = KeyingWatch::Clock;

/// One attempt to unkey, on a connection of its own opened afresh (for RTS and DTR: the port
/// opened and the line lowered): nothing when it got through, else why not.
std::optional<std::string> unkey(const tavrix::TransmitterSettings& settings)
{
    tavrix::HamlibTransmitter transmitter(settings);
    return transmitter.unkeyAnew();
}

/// Applies the host's whole lines in `pending` to `watch`, leaving a partial one.
void hear(std::string& pending, KeyingWatch& watch)
{
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (line.starts_with("key ")) {
            if (const auto ms = tavrix::parseInteger(std::string_view(line).substr(4)))
                watch.keyed(Clock::now(), std::chrono::milliseconds(*ms));
        } else if (line + "\n" == tavrix::KeyingGuard::kUnkeyedMessage) {
            watch.unkeyed();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const auto settings = tavrix::KeyingGuard::settingsFrom(std::vector<std::string>(argv + 1, argv + argc));
    if (!settings || !settings->keys()) {
        std::fprintf(stderr, "usage: %s --method=<CAT|RTS|DTR|CM108|GPIO> [--rig-model=<n>] [--rig-port=<port>] "
                             "[--rig-baud=<n>] [--ptt-port=<port>]\n", argc > 0 ? argv[0] : "tavrix-guard");
        return 2;
    }
    // An end asked for by a signal is an end of the host's watch like any other: whatever is
    // keyed is unkeyed first.
    sigset_t endings;
    sigemptyset(&endings);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&endings, signal);
    sigprocmask(SIG_BLOCK, &endings, nullptr);
    const int signals = ::signalfd(-1, &endings, SFD_CLOEXEC);
    std::signal(SIGPIPE, SIG_IGN);

    KeyingWatch watch;
    std::string pending;
    bool hostThere = true;
    int failures = 0;
    for (;;) {
        // What the host has said is heard before anything is done, so that an unkey never
        // undoes a keying it has told of since.
        int timeout = -1;
        const KeyingWatch::Action due = watch.at(Clock::now());
        if (due == KeyingWatch::Action::End)
            return 0;
        if (due == KeyingWatch::Action::Unkey)
            timeout = 0;
        else if (const auto wake = watch.nextWake())
            timeout = static_cast<int>(std::max<std::int64_t>(
                0, std::chrono::ceil<std::chrono::milliseconds>(*wake - Clock::now()).count()));
        pollfd watched[] = {{hostThere ? STDIN_FILENO : -1, POLLIN, 0}, {signals, POLLIN, 0}};
        if (::poll(watched, 2, timeout) < 0 && errno != EINTR)
            return 1;
        if (watched[1].revents & POLLIN) {
            signalfd_siginfo info{};
            [[maybe_unused]] const ssize_t ignored = ::read(signals, &info, sizeof info);
            hostThere = false;
            watch.hostEnded(Clock::now());
        }
        if (hostThere && (watched[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buffer[256];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n > 0) {
                pending.append(buffer, static_cast<std::size_t>(n));
                hear(pending, watch);
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                hostThere = false;
                watch.hostEnded(Clock::now());
            }
        }

        const KeyingWatch::Action action = watch.at(Clock::now());
        if (action == KeyingWatch::Action::End)
            return 0;
        if (action != KeyingWatch::Action::Unkey)
            continue;
        const auto problem = unkey(*settings);
        watch.unkeyTried(!problem, Clock::now());
        // One line when it acts, one when it fails first, one when it gets through after that.
        const char* why = watch.overran() ? "the keying outlasted its bound" : "the host ended while keyed";
        if (!problem)
            std::fprintf(stderr, "tavrix-guard: %s: unkeyed%s\n", why, failures > 0 ? " at last" : "");
        else if (failures == 0)
            std::fprintf(stderr, "tavrix-guard: %s, and unkeying failed: %s; trying again\n", why, problem->c_str());
        failures = problem ? failures + 1 : 0;
    }
}
