// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/StationSettings.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace tavrix {

/// The host's side of the guard: a small process of its own (the program "tavrix-guard") that
/// keys nothing itself, knows how the station is keyed, and unkeys through a connection or line
/// of its own when the host ends in any way while keyed (SIGKILL and a crash included), or when
/// a keying outlasts the bound the host gave it. The guard is started at the first key and
/// hears of each key and certain unkey over a socket; it learns of the host's end by the
/// socket's closing, which the system does for any end. Ending this object closes the socket,
/// and the guard ends with it once nothing is keyed.
///
/// Once started, a guard is always there: one that ends while this object lives (killed on its
/// own, out of memory) is replaced at once by a thread of this object's, and the new guard is
/// told of the keying under way with what is left of its bound. A guard that cannot be started,
/// or that ends at its start, is tried again later, and fault() says why meanwhile.
class KeyingGuard
{
public:
    using Clock = std::chrono::steady_clock;

    KeyingGuard(std::string program, TransmitterSettings settings);
    /// Stops the thread that replaces the guard, then closes the socket.
    ~KeyingGuard();
    KeyingGuard(KeyingGuard&& other) noexcept;
    KeyingGuard& operator=(KeyingGuard&&) = delete;
    KeyingGuard(const KeyingGuard&) = delete;
    KeyingGuard& operator=(const KeyingGuard&) = delete;

    /// Tells the guard that the transmitter is keyed now, for at most `atMost`, starting the
    /// guard first when it does not run. Nothing when the guard was told; otherwise why it
    /// could not be, in a line (the keying goes on without it).
    std::optional<std::string> keying(std::chrono::milliseconds atMost);
    /// Tells the guard that the transmitter is unkeyed for certain.
    void unkeyed();

    /// The guard's process, while one runs; 0 otherwise.
    pid_t pid() const;
    /// Why no guard watches, in a line; empty while one does, or none was needed yet. A guard
    /// started after a fault clears it once it has run a second.
    std::string fault() const;
    /// `listener` hears each change of fault(), on a thread of this object's or the caller's.
    void onFaultChanged(std::function<void(const std::string& fault)> listener);

    /// A guard that ended within this of its start ended at its start: it is tried again after
    /// a wait that grows from this to kLongestRestartWait.
    static constexpr std::chrono::seconds kSettleTime{1};
    static constexpr std::chrono::seconds kLongestRestartWait{30};

    // What passes between host and guard.
    /// The guard's arguments for `settings`, and back.
    static std::vector<std::string> arguments(const TransmitterSettings& settings);
    static std::optional<TransmitterSettings> settingsFrom(const std::vector<std::string>& arguments);
    /// "key <milliseconds>\n" and "unkeyed\n".
    static std::string keyMessage(std::chrono::milliseconds atMost);
    static constexpr std::string_view kUnkeyedMessage = "unkeyed\n";

private:
    class Watch;
    std::unique_ptr<Watch> m_watch;
};

} // namespace tavrix
