// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LevelDetector.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tavrix {

/// The level of an ALSA capture device, measured on a thread of its own: a receiver's audio,
/// loud while the channel is busy, or the operator's microphone line, loud while they transmit.
///
/// The device is opened by its name as given ("default", "rx", "plughw:CARD=USB,DEV=0") for
/// 16-bit mono at kRate, ALSA's plug layer converting and resampling whatever the device gives.
/// The samples go through a LevelDetector.
///
/// All ALSA calls are made on the capture thread. It reads without blocking and waits for
/// samples with snd_pcm_wait, at most kWaitSlice at a time, and looks for a stop between waits.
/// Stopping thus never touches the stream from another thread: a snd_pcm_drop from there would
/// use it from two threads at once, which alsa-lib makes safe only where it locks its streams,
/// and a read blocked inside a plugin is not sure to wake from it.
///
/// A device that cannot be opened or fails is tried afresh every kRetryInterval. One that gives
/// no samples for kStallTimeout (a suspended sound server's source, a card that stopped
/// delivering) counts as failed, so that a loud input does not stay loud for ever. An overrun is
/// recovered at once, unreported.
class CaptureLevel
{
public:
    static constexpr int kRate = 8000;
    /// Reports are at least this far apart.
    static constexpr std::chrono::milliseconds kReportInterval = LevelDetector::kWindow;
    static constexpr std::chrono::seconds kRetryInterval{2};
    static constexpr std::chrono::seconds kStallTimeout{2};
    /// The longest the capture thread waits without looking for a stop.
    static constexpr std::chrono::milliseconds kWaitSlice{50};

    /// Whether the input is loud and its level, or no judgement and why, in one short line.
    struct Report
    {
        std::optional<bool> loud;                 ///< nothing while the device cannot be read
        double levelDb = LevelDetector::kFloorDb; ///< of the last whole window; the floor with a problem
        std::string problem;                      ///< empty while the device is read
        bool operator==(const Report&) const = default;
    };
    using Reporter = std::function<void(Report)>;

    /// Starts capturing at once. `report` is called on the capture thread: with the problem when
    /// the device cannot be opened, fails or stalls, and, while it is read, after windows end;
    /// each time only when the report differs from the last one (a level that moves makes one
    /// each window, a steady silence none). Reports are at least kReportInterval apart; when
    /// windows end sooner, the latest state is told. The problems include "The capture device
    /// "rx" does not exist.", "... is busy: ...", "... permission denied (the user must be in the
    /// audio group)." and "... has stopped giving sound.".
    CaptureLevel(std::string device, LevelDetector::Settings settings, Reporter report);
    /// Stops the thread and closes the device, within about kWaitSlice plus a report under way.
    /// Returns once a report under way has returned; none starts after that. Must not be called
    /// from the report.
    ~CaptureLevel();

    CaptureLevel(const CaptureLevel&) = delete;
    CaptureLevel& operator=(const CaptureLevel&) = delete;

    /// New settings, from any thread: they apply from the next samples read (see
    /// LevelDetector::setSettings).
    void setSettings(LevelDetector::Settings settings);

    const std::string& device() const { return m_device; }

    /// What went wrong in opening `device` for capture, as the operator reads it: one line.
    static std::string deviceProblem(const std::string& device, int alsaError);

private:
    using Clock = std::chrono::steady_clock;

    void run();
    /// Reads the open stream until a stop (nothing) or a failure (its problem).
    std::optional<std::string> capture(void* pcm);
    /// Waits until `until`, or less when stopped; whether capturing is to go on.
    bool pauseUntil(Clock::time_point until);
    bool stopping() const { return m_stopping.load(std::memory_order_relaxed); }
    /// Tells `report` unless it is what was told last; after kReportInterval from the last.
    void say(const Report& report);

    const std::string m_device;
    const Reporter m_report;

    std::mutex m_settingsMutex;
    LevelDetector::Settings m_settings; ///< under m_settingsMutex
    bool m_settingsChanged = false;     ///< under m_settingsMutex

    std::mutex m_mutex; ///< held while reporting, and to stop
    std::condition_variable m_wake;
    std::atomic<bool> m_stopping{false}; ///< set under m_mutex
    std::optional<Report> m_said;        ///< the rest only on the capture thread
    Clock::time_point m_saidAt{};
    std::thread m_thread; ///< last: it starts once everything else is in place
};

} // namespace tavrix
