// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DummyRig.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tavrix::test {

/// Waits until the recorder writing `path` has begun, as its file grows: what plays before that
/// is lost to the recording. False after `seconds`.
inline bool recordingHasBegun(const std::string& path, double seconds = 10)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::error_code error;
    while (std::chrono::steady_clock::now() < until) {
        if (std::filesystem::file_size(path, error) > 8820 && !error) // a fifth of a second
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

/// Stretches of a recording (16-bit mono at `rate`) where something sounds, in seconds from its
/// start: a quiet spell of at least `gap` seconds ends one.
inline std::vector<std::pair<double, double>> soundingStretches(const std::vector<short>& samples, int rate,
                                                                double gap = 0.3)
{
    std::vector<std::pair<double, double>> stretches;
    std::size_t lastLoud = 0;
    bool inside = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(int(samples[i])) < 1000)
            continue;
        if (!inside || double(i - lastLoud) / rate > gap) {
            if (inside)
                stretches.back().second = double(lastLoud) / rate;
            stretches.push_back({double(i) / rate, 0});
            inside = true;
        }
        lastLoud = i;
    }
    if (inside)
        stretches.back().second = double(lastLoud) / rate;
    return stretches;
}

/// Reads the rig's PTT as fast as rigctld answers and keeps each change with its time: the time
/// the read that saw it was asked. After an unkey hamlib pauses 50 ms holding the rig, and
/// rigctld answers no read meanwhile; the change itself came before the read was asked. While
/// rigctld serves a client's opening of its connection, reads wait too, so the first keying
/// after an opening cannot be timed this way.
class PttWatch
{
public:
    using Clock = std::chrono::steady_clock;

    explicit PttWatch(const DummyRig& rig)
        : m_thread([this, &rig] {
              bool last = false;
              while (!m_quit) {
                  const auto now = Clock::now();
                  const auto keyed = rig.isKeyed();
                  if (keyed && *keyed != last) {
                      std::lock_guard lock(m_mutex);
                      m_changes.push_back({now, *keyed});
                      last = *keyed;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    ~PttWatch() { stop(); }
    PttWatch(const PttWatch&) = delete;
    PttWatch& operator=(const PttWatch&) = delete;

    /// Stops reading: the rig is the caller's again.
    void stop()
    {
        m_quit = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    std::vector<std::pair<Clock::time_point, bool>> changes()
    {
        std::lock_guard lock(m_mutex);
        return m_changes;
    }

private:
    std::atomic<bool> m_quit = false;
    std::mutex m_mutex;
    std::vector<std::pair<Clock::time_point, bool>> m_changes;
    std::thread m_thread;
};

/// The measured lead and tail of one keyed announcement, in seconds.
struct Framing
{
    bool heard = false; ///< whether any sound was heard while it was keyed
    double lead = 0;    ///< from the key to the first sample heard
    double tail = 0;    ///< from the last sample heard to the unkey
    double length = 0;  ///< of the sound
    double soundStart = 0; ///< the sound's start and end, in seconds from the recording's start
    double soundEnd = 0;
};

/// Pairs each keying (an on and the off after it) with the sound heard while it was keyed.
/// `heard[0]` is a marker the test played itself at `markerPlayed`, which ties the recording to
/// the clock: the host's sound reaches the sink as late after its writing as the marker did. A
/// keying is paired with the first sound that overlaps it, so a sound the recording split, or
/// one heard unkeyed, moves no other pairing. Keyings after the last sound heard are left out.
inline std::vector<Framing> framings(const std::vector<std::pair<PttWatch::Clock::time_point, bool>>& changes,
                                     const std::vector<std::pair<double, double>>& heard,
                                     PttWatch::Clock::time_point markerPlayed)
{
    using Seconds = std::chrono::duration<double>;
    std::vector<Framing> result;
    if (heard.empty())
        return result;
    auto onClock = [&](double second) {
        return markerPlayed + std::chrono::duration_cast<PttWatch::Clock::duration>(Seconds(second - heard[0].first));
    };
    const auto recordedUntil = onClock(heard.back().second);
    for (std::size_t n = 0; 2 * n + 1 < changes.size(); ++n) {
        const auto& [keyedAt, keyed] = changes[2 * n];
        const auto& [unkeyedAt, unkeyedState] = changes[2 * n + 1];
        if (!keyed || unkeyedState || keyedAt > recordedUntil)
            break;
        Framing framing;
        for (std::size_t i = 1; i < heard.size() && !framing.heard; ++i) {
            const auto& [soundStart, soundEnd] = heard[i];
            if (onClock(soundStart) >= unkeyedAt || onClock(soundEnd) <= keyedAt)
                continue;
            framing = {true,
                       Seconds(onClock(soundStart) - keyedAt).count(),
                       Seconds(unkeyedAt - onClock(soundEnd)).count(),
                       soundEnd - soundStart,
                       soundStart,
                       soundEnd};
        }
        result.push_back(framing);
    }
    return result;
}

} // namespace tavrix::test
