// SPDX-License-Identifier: GPL-3.0-or-later
#include "SerialLineWatch.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace tavrix {

namespace {

int lineBit(ModemLine line)
{
    switch (line) {
    case ModemLine::Cts:
        return TIOCM_CTS;
    case ModemLine::Dsr:
        return TIOCM_DSR;
    case ModemLine::Cd:
        return TIOCM_CD;
    }
    return 0;
}

std::string errorText(int error)
{
    return std::generic_category().message(error);
}

std::string openProblem(const std::string& port, int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return port + " does not exist";
    if (error == EACCES || error == EPERM)
        return port + ": permission denied (add yourself to the dialout group)";
    return port + ": " + errorText(error);
}

std::string readProblem(const std::string& port, int error, bool readBefore)
{
    if (!readBefore && (error == ENOTTY || error == EINVAL))
        return port + " is not a serial port";
    if (readBefore)
        return port + " can no longer be read (" + errorText(error) + ")";
    return port + ": its lines cannot be read (" + errorText(error) + ")";
}

} // namespace

SerialLineWatch::SerialLineWatch(Settings settings, Report report)
    : m_settings(std::move(settings)), m_report(std::move(report)), m_thread([this] { run(); })
{
}

SerialLineWatch::~SerialLineWatch()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool SerialLineWatch::pauseUntil(std::chrono::steady_clock::time_point until)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait_until(lock, until, [this] { return m_stopping; });
    return !m_stopping;
}

void SerialLineWatch::say(std::optional<bool> state, std::string problem)
{
    if (m_said && state == m_saidState && problem == m_saidProblem)
        return;
    const std::lock_guard lock(m_mutex);
    if (m_stopping)
        return;
    m_said = true;
    m_saidState = state;
    m_saidProblem = problem;
    if (m_report)
        m_report(state, std::move(problem));
}

void SerialLineWatch::run()
{
    using Clock = std::chrono::steady_clock;
    const int bit = lineBit(m_settings.line);
    int fd = -1;
    bool readBefore = false; // since the port was last opened
    LineDebounce debounce;
    auto next = Clock::now();

    for (;;) {
        if (fd < 0) {
            // Not blocking: a port waiting for its carrier would hold the open for ever.
            fd = ::open(m_settings.port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                say(std::nullopt, openProblem(m_settings.port, errno));
                if (!pauseUntil(Clock::now() + kRetryInterval))
                    break;
                continue;
            }
            readBefore = false;
            debounce = LineDebounce({.invert = m_settings.invert, .debounce = kDebounce});
            next = Clock::now();
        }

        int lines = 0;
        const auto asked = Clock::now();
        if (::ioctl(fd, TIOCMGET, &lines) != 0) {
            const int error = errno;
            ::close(fd);
            fd = -1;
            say(std::nullopt, readProblem(m_settings.port, error, readBefore));
            if (!pauseUntil(Clock::now() + kRetryInterval))
                break;
            continue;
        }
        readBefore = true;
        const auto now = Clock::now();
        debounce.sample(asked, now, (lines & bit) != 0);
        say(debounce.state(), {});

        // At a steady pace, without making up for readings a busy machine delayed.
        next += kReadInterval;
        if (next < now)
            next = now + kReadInterval;
        if (!pauseUntil(next))
            break;
    }
    if (fd >= 0)
        ::close(fd);
}

} // namespace tavrix
