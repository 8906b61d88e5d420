// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/KeyingPlan.h"
#include "core/Samples.h"
#include "core/StationSettings.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tavrix {

/// Plays sounds one after another and returns when the last has played. A file that cannot be
/// played (missing, unreadable, not a wave file, an empty path) is replaced by the alert sound,
/// and playing goes on with the next one. The silence at the very end of the last sound is left
/// out: it would only keep a transmitter keyed with nothing on the air. Used by one thread at a
/// time; the stop flag may be set from any.
class SoundPlayer
{
public:
    using Clock = std::chrono::steady_clock;

    struct Options
    {
        SoundOutput output;
        /// The first sample goes out no sooner than this: the device is opened and made ready
        /// before it.
        Clock::time_point start = Clock::time_point::min();
        /// Whatever the device does, playing ends here.
        Clock::time_point deadline = Clock::time_point::max();
        /// Set from another thread, it cuts the sound within a few milliseconds.
        const std::atomic<bool>* stop = nullptr;
        /// When given, set to the moment the last sample went out, as near as the device tells
        /// it. play() returns a little later: closing the device takes a few milliseconds.
        Clock::time_point* ended = nullptr;
        /// When given, called once the device is open and ready for the first sound; it says
        /// when the sound plays, in place of `start` and `deadline` (nothing: play nothing). A
        /// device that cannot be opened never calls it.
        std::function<std::optional<PlayWindow>()> ready{};
        /// When given, gets a line for each file replaced by the alert: "<file> not found" or
        /// "<file> cannot be played".
        std::vector<std::string>* missing = nullptr;
    };

    virtual ~SoundPlayer() = default;
    /// Nothing when every sound played whole (or a stop cut it short); otherwise one line that
    /// names the device and what is wrong with it, also when it failed part-way.
    virtual std::optional<std::string> play(const std::vector<Sound>& sounds, const Options& options) = 0;
    /// How long the sounds take to play, counting the alert for a file that cannot be played.
    virtual Clock::duration lengthOf(const std::vector<Sound>&) { return Clock::duration::zero(); }
};

} // namespace tavrix
