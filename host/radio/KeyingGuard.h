// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/StationSettings.h"

#include <chrono>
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
class KeyingGuard
{
public:
    KeyingGuard(std::string program, TransmitterSettings settings);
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
    pid_t pid() const { return m_pid; }

    // What passes between host and guard.
    /// The guard's arguments for `settings`, and back.
    static std::vector<std::string> arguments(const TransmitterSettings& settings);
    static std::optional<TransmitterSettings> settingsFrom(const std::vector<std::string>& arguments);
    /// "key <milliseconds>\n" and "unkeyed\n".
    static std::string keyMessage(std::chrono::milliseconds atMost);
    static constexpr std::string_view kUnkeyedMessage = "unkeyed\n";

private:
    std::optional<std::string> start();
    bool send(const std::string& message);
    void stop();

    std::string m_program;
    TransmitterSettings m_settings;
    int m_socket = -1;
    pid_t m_pid = 0;
};

} // namespace tavrix
