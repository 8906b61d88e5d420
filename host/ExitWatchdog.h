// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tavrix {

/// Bounds the host's way out. Once armed, a program that has not ended within the limit ends
/// there and then, leaving the rest of its clean-up undone: a rig that does not answer never
/// holds up Exit for longer. What that rig may still have keyed, the guard outside the host
/// unkeys once the host has gone.
class ExitWatchdog
{
public:
    explicit ExitWatchdog(std::chrono::milliseconds limit) : m_limit(limit) {}
    /// Disarms it.
    ~ExitWatchdog();
    ExitWatchdog(const ExitWatchdog&) = delete;
    ExitWatchdog& operator=(const ExitWatchdog&) = delete;

    void arm();

private:
    std::chrono::milliseconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_disarmed = false;
    std::thread m_thread;
};

} // namespace tavrix
