// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <span>

namespace tavrix {

/// Tells a loud input from a quiet one, from 16-bit mono samples at a known rate. The samples
/// are measured in consecutive windows of kWindow; a window whose RMS level is above the
/// threshold makes the input loud, and it stays loud until `hang` has passed after the end of the
/// last loud window. Time is counted in the samples fed, never read from a clock, so the same
/// samples give the same answers however they are split into blocks.
class LevelDetector
{
public:
    static constexpr std::chrono::milliseconds kWindow{50};
    /// The lowest level reported: silence, and anything quieter, reads this.
    static constexpr double kFloorDb = -120.0;

    struct Settings
    {
        double thresholdDb = -40.0;            ///< dBFS; a window must be above it to be loud
        std::chrono::milliseconds hang{1000};  ///< loud this long after the last loud window
        bool operator==(const Settings&) const = default;
    };

    /// `sampleRate` in samples a second; less than 1 counts as 1.
    LevelDetector(int sampleRate, Settings settings);

    /// The next samples, in a block of any size; a window carries over from one block to the next.
    void feed(std::span<const std::int16_t> samples);

    /// Loud as of the last sample fed. A hang shorter than a window holds loud until the next
    /// window has been measured.
    bool loud() const;
    /// The level of the last whole window in dBFS (a full-scale sine reads about -3), for a
    /// meter; kFloorDb before the first window ends.
    double levelDb() const { return m_levelDb; }

    /// New settings, in place: the threshold judges the windows from the next one on, and a hang
    /// already running takes the new length. Nothing measured is lost.
    void setSettings(Settings settings);
    const Settings& settings() const { return m_settings; }

    /// Samples in each window: the rate's share of kWindow, at least 1.
    std::int64_t windowSamples() const { return m_windowSamples; }

private:
    std::int64_t m_sampleRate;
    Settings m_settings;
    std::int64_t m_windowSamples;
    std::int64_t m_hangSamples = 0;

    std::int64_t m_fed = 0;            ///< samples fed in all
    std::int64_t m_inWindow = 0;       ///< samples of the window under way
    double m_sumOfSquares = 0.0;       ///< of the window under way
    double m_levelDb = kFloorDb;
    bool m_lastWindowLoud = false;
    bool m_everLoud = false;
    std::int64_t m_lastLoudEnd = 0;    ///< the sample count when the last loud window ended
};

} // namespace tavrix
