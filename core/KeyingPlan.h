// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace tavrix {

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
    /// Keys or unkeys; nothing when done, else one line saying why not.
    virtual std::optional<std::string> setKeyed(bool keyed) = 0;
    /// Plays the announcement's sound from `start` (the device made ready before it, so that the
    /// first sample goes out then), cut off at `deadline` at the latest or at a stop; nothing
    /// when it played, else one line naming the device and the fault. When the sound played,
    /// `ended` is when its last sample went out: closing the device comes after it.
    virtual std::optional<std::string> play(Clock::time_point start, Clock::time_point deadline,
                                            Clock::time_point& ended) = 0;
};

/// The keying around one announcement: key, wait the lead, play, wait the tail, unkey.
struct KeyingPlan
{
    /// However the sound goes, the transmitter is unkeyed no later than the sound's own length,
    /// the tail and this margin after the sound began.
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
        Failed, ///< keying or unkeying failed: see keyingError
    } keying = Keying::None;
    std::string keyingError;
    std::optional<std::string> soundError;
    bool stopped = false; ///< cut short by Off, Reset, Exit, a new announcement or the close
};

/// Runs one announcement of `soundLength` through `ports` as `plan` says. A failed keying does not
/// hold the sound back: VOX may still carry it. A stop cuts the waits and the sound short and
/// unkeys at once.
AnnouncementReport runAnnouncement(AnnouncementPorts& ports, const KeyingPlan& plan,
                                   AnnouncementPorts::Clock::duration soundLength);

} // namespace tavrix
