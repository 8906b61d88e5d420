// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LineDebounce.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tavrix {

/// One input line of a serial port (CTS, DSR or CD), watched on a thread of its own: a rig's
/// SEND or amplifier-keying jack, or its squelch or busy output, wired to a serial adapter.
///
/// The port is opened as O_RDWR | O_NOCTTY | O_NONBLOCK and its RTS and DTR are left as the
/// open leaves them. The lines are read with TIOCMGET every 50 ms and go through a LineDebounce
/// (the inversion asked for, 50 ms debounce). Reading at intervals rather than waiting with
/// TIOCMIWAIT: many USB adapters' drivers do not answer TIOCMIWAIT, a thread waiting in it
/// cannot be stopped without a signal, and it does not tell when the adapter is unplugged; a
/// read every 50 ms costs next to nothing and lets the watch stop at once.
///
/// A port that cannot be opened or read is tried afresh every 2 s until it can: an adapter
/// unplugged and plugged in again is read again without help.
class SerialLineWatch
{
public:
    struct Settings
    {
        std::string port; ///< the device, such as /dev/ttyUSB0
        ModemLine line = ModemLine::Cts;
        bool invert = false; ///< active low: a line that is off reads as on
        bool operator==(const Settings&) const = default;
    };

    /// The line's debounced state and no problem; or no state and why, in one short line.
    using Report = std::function<void(std::optional<bool> state, std::string problem)>;

    static constexpr std::chrono::milliseconds kReadInterval{50};
    static constexpr std::chrono::milliseconds kDebounce{50};
    static constexpr std::chrono::seconds kRetryInterval{2};

    /// Starts watching at once. `report` is called on the watch's own thread, first with what
    /// the first attempt found, then each time that changes: the debounced state, the line
    /// becoming unreadable (the problem changing while it stays so), or readable again. The
    /// problems include "<port> does not exist" and "<port>: permission denied (add yourself to
    /// the dialout group)".
    SerialLineWatch(Settings settings, Report report);
    /// Stops the thread and closes the port. Returns once a report under way has returned;
    /// none starts after that. Must not be called from the watch's own report.
    ~SerialLineWatch();

    SerialLineWatch(const SerialLineWatch&) = delete;
    SerialLineWatch& operator=(const SerialLineWatch&) = delete;

    const Settings& settings() const { return m_settings; }

private:
    void run();
    /// Waits until `until`, or less when stopped; whether the watch is to go on.
    bool pauseUntil(std::chrono::steady_clock::time_point until);
    void say(std::optional<bool> state, std::string problem);

    const Settings m_settings;
    const Report m_report;
    std::mutex m_mutex; ///< held while reporting, and to stop
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_said = false; ///< the rest only on the watch's thread
    std::optional<bool> m_saidState;
    std::string m_saidProblem;
    std::thread m_thread; ///< last: it starts once everything else is in place
};

} // namespace tavrix
