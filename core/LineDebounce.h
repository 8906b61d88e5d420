// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace tavrix {

/// A serial port's input line that can tell the station something.
enum class ModemLine
{
    Cts,
    Dsr,
    Cd,
};

/// The line a stored word names: "CTS", "DSR" or "CD", in any case; nothing for any other word.
std::optional<ModemLine> modemLineFromWord(std::string_view word);
/// The word stored for a line, in capitals.
std::string_view modemLineWord(ModemLine line);

/// One input line read on and off at the times given, freed of contact bounce. The first reading
/// is the state at once; after it, a new level is taken only once every reading has shown it for
/// at least the debounce time, and then counts as changed when its first reading came.
class LineDebounce
{
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    struct Settings
    {
        bool invert = false;                        ///< active low: a line that is off reads as on
        std::chrono::milliseconds debounce{50};
        bool operator==(const Settings&) const = default;
    };

    LineDebounce() = default;
    explicit LineDebounce(Settings settings) : m_settings(settings) {}

    /// The line read as `raw` (before any inversion) at `now`; times never go back.
    void sample(TimePoint now, bool raw) { sample(now, now, raw); }
    /// The line read as `raw` at some moment between `asked` and `answered`: a reading that a
    /// busy machine kept from its time on either side proves the level held only from the
    /// answer of its first reading to the asking of the last.
    void sample(TimePoint asked, TimePoint answered, bool raw);

    /// The line's state, inversion applied; nothing before the first reading.
    std::optional<bool> state() const { return m_state; }
    /// When the state last changed: the first reading, or the first reading of the level that
    /// has since held; nothing before the first reading.
    std::optional<TimePoint> changedAt() const { return m_changedAt; }

    const Settings& settings() const { return m_settings; }

private:
    Settings m_settings;
    std::optional<bool> m_state;
    std::optional<TimePoint> m_changedAt;
    std::optional<TimePoint> m_otherSince; ///< readings have differed from the state since then (its answer)
};

} // namespace tavrix
