// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Announcer.h"
#include "core/KeyingPlan.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace tavrix {

/// Keys and unkeys the station's transmitter for an announcement, and reads the rig between
/// announcements. One thread at a time uses a transmitter; the connection behind it opens at the
/// first call and stays open. After a failure the connection is closed, and the next call opens
/// it again.
class Transmitter
{
public:
    using Clock = std::chrono::steady_clock;

    virtual ~Transmitter() = default;

    /// Keys the transmitter, to be unkeyed within `atMost`; nothing when keyed.
    virtual std::optional<KeyFault> key(Clock::duration atMost) = 0;
    /// Unkeys over the connection that keyed, and once more at once over a fresh one when that
    /// connection had gone stale. Nothing when done; otherwise one short line saying why not.
    virtual std::optional<std::string> unkey() = 0;
    /// Unkeys over a connection opened afresh (a serial line: its port opened and the line
    /// lowered) and, where the rig can tell, reads back that it no longer transmits: nothing
    /// when it is unkeyed for certain.
    virtual std::optional<std::string> unkeyAnew() = 0;

    /// Reads whether the rig transmits and whether its squelch is open into `reading`; a half
    /// that was read is filled even when the other was not. Nothing when it is done (a rig that
    /// cannot tell its squelch leaves that half empty); otherwise one short line saying why not.
    virtual std::optional<std::string> read(StationReading& reading) = 0;

    /// What is wrong with the guard that unkeys the transmitter should the host end while it
    /// is keyed; empty when it watches, or nothing needs it.
    virtual std::string guardFault() const { return {}; }
    /// `listener` hears each change of guardFault(), also between calls to the transmitter, on
    /// a thread that is not the caller's; it must not call back into the transmitter.
    virtual void onGuardChanged(std::function<void(const std::string& fault)> /*listener*/) {}
};

/// For a station that keys by VOX, or sends sound only, with no rig to read.
class NoTransmitter final : public Transmitter
{
public:
    std::optional<KeyFault> key(Clock::duration) override { return std::nullopt; }
    std::optional<std::string> unkey() override { return std::nullopt; }
    std::optional<std::string> unkeyAnew() override { return std::nullopt; }
    std::optional<std::string> read(StationReading&) override { return "No rig is connected"; }
};

} // namespace tavrix
