// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace tavrix {

enum class SoundType { Voice, Cw, File };
enum class Interval { UserDefined, TenMinutes };
/// The host's two interval timers: one counts the beacon time, the other ten minutes.
enum class IntervalTimer { None, Beacon, TenMinutes };

/// The station-ID cycle: the on/off, interval and sound choices, the one tick counter both
/// timers share and the progress bar it drives. The window forwards its menu commands and timer
/// ticks here and shows what the model says; the model never waits for anything.
class IdCycle
{
public:
    static constexpr int kTenMinutes = 600;
    static constexpr int kDefaultBeaconTime = 25;

    // Choices, as the check marks of the menus show them.
    bool isOn() const { return m_on; }
    Interval interval() const { return m_interval; }
    SoundType soundType() const { return m_soundType; }

    /// The timer that runs: none while off, `Beacon` for User Define, `TenMinutes` for 10 Minutes.
    IntervalTimer runningTimer() const;

    int tickCount() const { return m_ticks; }
    int beaconTime() const { return m_beaconTime; }
    int progressMaximum() const { return m_progressMaximum; }
    int progressPosition() const { return m_progressPosition; }

    /// The title-bar report of the ID state ("ID is Off", "Beacon in CW is On", ...).
    std::string stateLine() const;

    // Commands.
    void on();
    void off();
    /// If the ID is off, turns it on; if on, starts the cycle again from 0.
    void reset();
    /// Chooses the beacon time; the count goes on until the beacon dialog's OK sets it to 0.
    void userDefine();
    /// Chooses the ten minutes and starts the count again from 0, on or off.
    void tenMinutes();
    void setSoundType(SoundType type) { m_soundType = type; }
    /// Start-up's choice of interval: moves the check mark only.
    void chooseInterval(Interval interval) { m_interval = interval; }
    /// The beacon time as read at start-up; a negative one counts as 0 (no announcement comes).
    void setBeaconTime(int seconds) { m_beaconTime = seconds < 0 ? 0 : seconds; }
    /// The beacon dialog's OK: the new time, the count from 0, the progress bar's new maximum.
    void acceptBeaconTime(int seconds);

    /// One tick of `timer`. True when it completes the interval: the announcement is due now,
    /// and announced() must follow it.
    bool tick(IntervalTimer timer);
    /// The announcement has played (or failed): the next tick starts a new cycle at 1.
    void announced() { m_ticks = 0; }
    /// Counts on from `ticks` already gone, for identifications aligned to the clock: the
    /// count is kept short of the running interval's end, so that only a tick completes it.
    void countFrom(int ticks);
    /// Seconds (ticks) to the announcement of the running timer; nothing while off.
    std::optional<int> ticksToAnnouncement() const;

private:
    int lengthOf(IntervalTimer timer) const { return timer == IntervalTimer::Beacon ? m_beaconTime : kTenMinutes; }

    bool m_on = false;
    Interval m_interval = Interval::TenMinutes;
    SoundType m_soundType = SoundType::Voice;
    int m_beaconTime = kDefaultBeaconTime;
    int m_ticks = 0;
    int m_progressMaximum = 100;
    int m_progressPosition = 0;
};

} // namespace tavrix
