// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KeyingState.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavrix {

/// Why a key did not get through.
struct KeyFault
{
    std::string why;
    /// The command may have reached the transmitter (a reply lost on the way back, a line that
    /// could not be set): it may be keyed. False when nothing was sent at all (no such port, a
    /// connection refused, no hamlib).
    bool mayHaveKeyed = true;
};

/// When the sound plays: its first sample at `start`, and whatever the device does, nothing
/// after `deadline`.
struct PlayWindow
{
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point deadline;
};

/// What one announcement needs from the world around it: a clock, waits a stop can cut short,
/// the transmitter's key and the sound. The host gives it the real ones on its announcement
/// thread; tests give it a clock of their own.
class AnnouncementPorts
{
public:
    using Clock = std::chrono::steady_clock;

    virtual ~AnnouncementPorts() = default;
    virtual Clock::time_point now() const = 0;
    /// Waits until `when`; false, at once, when a stop has been asked for.
    virtual bool waitUntil(Clock::time_point when) = 0;
    /// Keys the transmitter, to be unkeyed within `atMost` (the guard outside the host is told
    /// so first); nothing when keyed.
    virtual std::optional<KeyFault> key(Clock::duration atMost) = 0;
    /// Unkeys over the connection that keyed; nothing when done, else one line saying why not.
    virtual std::optional<std::string> unkey() = 0;
    /// Unkeys over a connection opened afresh (or by dropping the line), and where the rig can
    /// tell, reads back that it no longer transmits; nothing when it is unkeyed for certain.
    virtual std::optional<std::string> unkeyAnew() = 0;
    /// Opens the sound device and makes it ready, then calls `ready`, which keys the
    /// transmitter and says when the sound plays (nothing: play nothing). Nothing when the
    /// sound played whole or a stop cut it short; otherwise one line naming the device and the
    /// fault, also for a device that cannot be opened (then `ready` is never called) or that
    /// fails part-way. When any sound played, `ended` is when its last audible sample went out:
    /// closing the device comes after it.
    virtual std::optional<std::string> play(const std::function<std::optional<PlayWindow>()>& ready,
                                            Clock::time_point& ended) = 0;
};

/// The keying around one announcement: key, wait the lead, play, wait the tail, unkey.
struct KeyingPlan
{
    /// However the sound goes, the transmitter is unkeyed no later than the lead, the sound's
    /// own length, the tail and this margin after it was keyed.
    static constexpr std::chrono::seconds kGuardMargin{2};

    bool keys = false;
    std::chrono::milliseconds lead{0};
    std::chrono::milliseconds tail{0};
};

/// What became of one announcement, for the state line, the tooltip and the log.
struct AnnouncementReport
{
    enum class Keying
    {
        None,   ///< nothing to key
        Keyed,  ///< keyed and unkeyed as planned
        Failed, ///< keying or unkeying failed, or was held back: see keyingError
    } keying = Keying::None;
    std::string keyingError;
    /// What went wrong with the sound device; nothing when every sample went out.
    std::optional<std::string> soundError;
    /// Sound files that could not be played, each replaced by the alert: "<file> not found" or
    /// "<file> cannot be played". Empty when all played as they are.
    std::vector<std::string> missingSounds;
    bool stopped = false; ///< cut short by Off, Reset, Exit, a new announcement or the close
};

/// Runs one announcement of `soundLength` through `ports` as `plan` says, keeping `keying` up
/// to date. A failed keying does not hold the sound back: VOX may still carry it. A key that
/// may have reached the rig is followed by an unkey at once. While the transmitter may be
/// keyed nothing keys it. A stop cuts the waits and the sound short and unkeys at once; so
/// does an exception, which then goes on to the caller.
AnnouncementReport runAnnouncement(AnnouncementPorts& ports, const KeyingPlan& plan,
                                   AnnouncementPorts::Clock::duration soundLength, KeyingState& keying);

} // namespace tavrix
