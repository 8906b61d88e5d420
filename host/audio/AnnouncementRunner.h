// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SoundPlayer.h"
#include "core/Announcer.h"
#include "core/KeyingPlan.h"
#include "core/KeyingState.h"
#include "core/StationSettings.h"
#include "radio/Transmitter.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tavrix {

/// Plays announcements on a thread of its own, so that the window answers while the call sign
/// goes out: keys the transmitter, waits the lead, plays, waits the tail and unkeys. The same
/// thread makes every call to the transmitter (keying, reading the rig, the keying tests) and
/// so is the only one that waits on a rig. The transmitter's connection is made for the first
/// announcement that keys, and kept.
///
/// After a key or unkey that may have left the transmitter keyed, it is unkeyed again on the
/// retry schedule, between announcements, until that gets through; meanwhile nothing keys it,
/// the rig is not read (its transmitting would be ours), and keyingChanged() says so.
class AnnouncementRunner : public QObject, public Announcer
{
    Q_OBJECT

public:
    using TransmitterFactory = std::function<std::unique_ptr<Transmitter>(const TransmitterSettings&)>;

    AnnouncementRunner(SoundPlayer& player, TransmitterFactory makeTransmitter, QObject* parent = nullptr);
    /// Stops what plays, unkeys, and waits for the thread to end.
    ~AnnouncementRunner() override;

    int start(Announcement announcement) override;
    /// Within a few milliseconds.
    void stop() override;
    /// Stops what plays and any keying test, and waits until `deadline` at most for the one
    /// under way to end, its unkey made or tried: true when none is under way any more.
    bool quiet(std::chrono::steady_clock::time_point deadline);
    /// Every tenth of a second.
    void watch(std::optional<TransmitterSettings> station) override { watch(std::move(station), kWatchPeriod); }

    /// Reads the rig that `station` names every `period` while no announcement plays, over the
    /// connection that keys it; nothing stops the reading. None is made while an announcement
    /// plays; the readings right after one may still show it (a VOX that hangs on, a rig slow to
    /// report the unkey), which the schedule does not take for the operator.
    void watch(std::optional<TransmitterSettings> station, std::chrono::milliseconds period);
    static constexpr std::chrono::milliseconds kWatchPeriod{100};

    /// After a failed reading, the next waits this long: a rig that does not answer is not
    /// asked ten times a second.
    static constexpr std::chrono::seconds kRetryAfterFailure{2};

    /// Keys the transmitter that `settings` describe for `length`, as an announcement without
    /// sound would, after whatever plays; a new announcement, a stop or the returned function
    /// cut it short. `done` gets nothing when it keyed and unkeyed, else why not; it is called
    /// on the runner's thread.
    std::function<void()> testKeying(TransmitterSettings settings, std::chrono::milliseconds length,
                                     std::function<void(std::optional<std::string>)> done);

signals:
    /// An announcement has ended, played or stopped. Emitted on the runner's thread: a window
    /// gets it as a queued call.
    void finished(int number, tavrix::AnnouncementReport report);
    /// One look at the watched rig, or why there was none (then `problem` is not empty).
    void stationRead(tavrix::StationReading reading, QString problem);
    /// The transmitter may be keyed, and `why`; or, with `maybeKeyed` false, it is unkeyed again.
    void keyingChanged(bool maybeKeyed, QString why);
    /// What is wrong with the guard outside the host has changed: `fault` says why none
    /// watches the keying, or is empty when one does. Emitted from whichever thread saw it.
    void guardChanged(QString fault);

private:
    class Ports;
    class TestPorts;
    struct KeyingTest
    {
        TransmitterSettings settings;
        std::chrono::milliseconds length{0};
        std::function<void(std::optional<std::string>)> done;
        std::shared_ptr<std::atomic<bool>> stop;
    };

    void work();
    AnnouncementReport announce(const Announcement& announcement, const std::atomic<bool>& stop);
    void testKeying(const KeyingTest& test);
    /// The transmitter for `settings`, made anew when they changed: the old connection closes
    /// before the new one opens, but for one that may be keyed, which is kept to be unkeyed.
    Transmitter* transmitterFor(const TransmitterSettings& settings);
    void dropTransmitter();
    /// Reads the rig once and reports it; false when the reading failed.
    bool readStation(const TransmitterSettings& station);
    /// One more attempt to unkey a transmitter that may be keyed.
    void retryUnkey();
    /// Tells of the keying state when it changed.
    void reportKeying();

    SoundPlayer& m_player;
    TransmitterFactory m_makeTransmitter;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    /// An announcement or a keying test has ended.
    std::condition_variable m_ended;
    std::optional<Announcement> m_pending;
    int m_pendingNumber = 0;
    int m_lastNumber = 0;
    std::optional<KeyingTest> m_pendingTest;
    bool m_quitting = false;
    /// The stop flag of the announcement or test under way; a new one for each.
    std::shared_ptr<std::atomic<bool>> m_stopCurrent;
    std::optional<TransmitterSettings> m_watched;
    std::chrono::milliseconds m_watchPeriod{100};

    // Touched by the thread only.
    std::unique_ptr<Transmitter> m_transmitter;
    std::optional<TransmitterSettings> m_transmitterSettings;
    /// A transmitter of settings given up that may still be keyed, until it is unkeyed.
    std::unique_ptr<Transmitter> m_maybeKeyed;
    KeyingState m_keying;
    std::optional<std::pair<bool, std::string>> m_keyingReported;

    std::thread m_thread; // last: starts once everything above exists
};

} // namespace tavrix
