// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Announcer.h"
#include "CwSynth.h"
#include "HostSettings.h"
#include "IdLog.h"
#include "IdRules.h"
#include "IdScheduler.h"
#include "KeyingPlan.h"
#include "SettingsFile.h"
#include "StationSettings.h"

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace tavrix {

/// The host without its window: the schedule of identifications, the station's stored settings,
/// the announcement under way, its line in the log and what went wrong. The window hands each
/// command, each reading of the rig and each wake of its one timer to it, then shows what it says.
class StationIdentifier
{
public:
    using Clock = std::chrono::steady_clock;
    /// The monotonic clock that the schedule keeps to; tests give one of their own.
    using Now = std::function<Clock::time_point()>;
    /// The wall clock, which IDs aligned to the clock follow and the log tells; it may step.
    using WallNow = std::function<std::chrono::system_clock::time_point()>;

    /// `executableDirectory` ends with "/": the settings file, the log and the letter sounds
    /// live there. Announcements go to `announcer`, which reports back through finished() and
    /// reading().
    StationIdentifier(std::string executableDirectory, Announcer& announcer, Now now = Clock::now,
                      WallNow wallNow = std::chrono::system_clock::now);

    // Told as they happen, besides what the window reads back after each call.
    /// The seconds left before an identification, once as they reach the warning's.
    std::function<void(int secondsLeft)> warned;
    /// The interval has run out while the operator talks: the ID follows the transmission.
    std::function<void()> overdue;
    /// A test's sound did not go out: the operator asked, and is answered.
    std::function<void(const std::string& error)> testFailed;
    /// The transmitter may have been left keyed: said once each time it comes to that.
    std::function<void(const std::string& text)> keyingAlarm;
    /// Where each identification's line goes: by default straight to the log beside the
    /// settings file, on the caller's thread. Whoever replaces it reports back to logWritten().
    std::function<void(const IdLogEntry& entry)> log;

    const IdScheduler& schedule() const { return m_schedule; }
    /// The base call: what the tools and the title show.
    const std::string& callSign() const { return m_callSign; }
    /// The designators sent with it, each empty or as enteredDesignator() gives it.
    const std::string& prefix() const { return m_prefix; }
    const std::string& suffix() const { return m_suffix; }
    /// What the station identifies as: "DL/Q1XY/P".
    std::string wholeId() const { return m_prefix + m_callSign + m_suffix; }
    const std::string& executableDirectory() const { return m_executableDirectory; }
    SettingsFile& settings() { return m_settings; }
    const SoundOutput& output() const { return m_output; }
    const TransmitterSettings& keying() const { return m_keying; }
    const std::optional<CwStyle>& cwStyle() const { return m_cwStyle; }
    bool hasWaveFile() const { return !m_waveFile.empty(); }
    /// True from the start of an announcement until it has played or been stopped.
    bool isAnnouncing() const { return m_current.number != 0; }
    const SensingSettings& sensing() const { return m_sensing; }
    /// Whose rules the ID follows, and what they set.
    const IdRules& idRules() const { return m_idRules; }
    /// Activity mode can be chosen: something tells when the operator transmits.
    bool activityAvailable() const { return m_sensing.sensesOperator(); }
    /// Activity mode is chosen and runs.
    bool activity() const { return m_schedule.activity(); }
    /// When wake() has next something to do; nothing while off, while an announcement plays or
    /// once quiet.
    std::optional<Clock::time_point> nextWake() const
    {
        return m_quiet ? std::nullopt : m_schedule.nextWake();
    }
    Clock::time_point now() const { return m_now(); }

    // Start-up, in two steps around what the window shows of the stored place and font: an
    // error in between leaves the second undone.
    /// The call sign, the station's settings, the interval and whether the ID is on.
    void startUp(const HostSettings& stored);
    /// The sound type, the wave file, and the count aligned to the clock.
    void finishStartUp(const HostSettings& stored);

    // The operator's commands; each stores at once what it changes, except the choices that
    // close() stores.
    void turnOn();
    void turnOff();
    /// If the ID is off, turns it on; if on, counts again from 0.
    void reset();
    void chooseInterval(Interval interval);
    /// The beacon dialog's OK.
    /// @throws tavrix::Error for a time shorter than IdScheduler::kShortestBeaconTime, which
    /// changes nothing.
    void acceptBeaconTime(int seconds);
    void chooseActivity(bool activity);
    void chooseSoundType(SoundType type) { m_schedule.setSoundType(type); }
    void chooseWaveFile(const std::string& path);
    /// Takes the call sign and its designators as stored now (another program may have changed
    /// them) and returns the call sign.
    const std::string& reloadCallSign();
    void changeCallSign(const std::string& callSign);
    /// Stores the designators, each empty or as enteredDesignator() gives it.
    void changeDesignators(const std::string& prefix, const std::string& suffix);
    /// What the beacon dialog proposes: the stored time, 20 when none is stored, or the time in
    /// use when the stored one is too short to use.
    int beaconTimeToPropose() const;
    void chooseOutput(const SoundOutput& output);
    void chooseKeying(const TransmitterSettings& keying);
    /// How the operator's transmissions and a busy channel are sensed; what is pending goes on.
    void chooseSensing(const SensingSettings& sensing);
    /// Settings > Rules...: stores the choice; a pending ID and the communication go on.
    void chooseRules(Administration administration);
    void chooseCwStyle(const std::optional<CwStyle>& style);
    /// Plays the call sign now; a new test replaces whatever plays.
    void testSound();
    /// The host is closing: stops what plays, and from now on nothing identifies, tests or reads
    /// the rig. The choices stay as they were, for storeChoices().
    void goQuiet();
    /// Stores the choices and the window's place, each key tried.
    /// @throws tavrix::Error the first write refused, once every key was tried.
    void storeChoices(int top, int left);

    // What the host hears.
    /// The time has come that nextWake() named, or later: the count goes on, and an ID may start.
    void wake();
    /// One reading of the rig, and `problem` why (some of) it could not be read. Of it, what the
    /// sensing settings take from the rig counts. True when the fault shown for the rig has changed.
    bool reading(const StationReading& reading, const std::string& problem);
    /// What a serial line or an audio input senses, when it changes: the operator transmitting,
    /// or the channel busy; nothing with `problem` when it cannot tell. True when the fault shown
    /// for it has changed.
    enum class Sensed { Transmitting, Busy };
    bool sensed(Sensed what, Sense value, const std::string& problem);
    /// Announcement `number` has ended, played or stopped.
    void finished(int number, const AnnouncementReport& report);
    /// The transmitter may be keyed, and why; or no longer. True when the title changes.
    bool keyingChanged(bool maybeKeyed, const std::string& why);
    /// A line of the log has been written, or `fault` says why it could not be.
    void logWritten(const std::string& fault);
    /// Why no guard outside the host watches the keying, or nothing when one does. True when
    /// the title changes.
    bool guardChanged(const std::string& fault);

    // What the window shows.
    struct Progress
    {
        int maximum = 1;
        int value = 0;
    };
    Progress progress() const;
    /// The title bar: the ID's state, then any fault; a transmitter that may be keyed first of all.
    std::string title() const;
    /// For the tray's tooltip: when the next identification comes; empty when none is coming.
    std::string nextIdentification() const;
    /// What went wrong: a transmitter that may be keyed first, then the last announcement (its
    /// sound, its keying, its log line) and the rig's reading; empty when nothing did.
    std::string faultLine() const;
    /// What went wrong with the last announcement only.
    const std::string& announcementFault() const { return m_announcementFault; }

private:
    /// An identification for `reason`, or with none a test; `channel` says how the channel was
    /// when it began, for the log.
    void startAnnouncement(std::optional<IdScheduler::Reason> reason, std::string channel = "clear");
    /// Cuts the announcement that plays short; the cycle goes on as the command that stopped it
    /// says.
    void stopAnnouncement();
    /// Acts on what the schedule says has come to pass.
    void act(const IdScheduler::Events& events);
    /// Gives the schedule the rules as the settings are now (what is pending goes on), and tells
    /// the announcer which rig to read while the ID is on.
    void applyRules();
    /// The designators as stored.
    void readDesignators();
    /// Tells the schedule what the station's senses say now.
    void tellSenses();
    /// That, and acts on it.
    void senseNow();
    /// Once an announcement has ended: tells the schedule the senses as they are now.
    void hearAgain();
    /// The rig is read: one of the two is sensed by it.
    bool readsRig() const;
    /// With identifications aligned to the clock, the count follows the wall clock to the
    /// interval's next whole multiple since the hour.
    void alignCount();
    /// An announcement from its start until its report comes.
    struct Underway
    {
        int number = 0;                         ///< the announcer's number for it; 0: none
        std::optional<IdScheduler::Reason> reason; ///< why; nothing for a test
        std::string callSign;                   ///< as it goes out
        SoundType sound = SoundType::Voice;
        Clock::time_point started;
        std::time_t startedAt = 0; ///< the wall clock's time, for the log
        std::string channel;
    };
    /// The faults of an announcement that has ended, for the title and the tray, and its log line.
    void tellOf(const Underway& announcement, const AnnouncementReport& report);
    /// What went wrong but for a transmitter that may be keyed.
    std::string otherFaults() const;
    /// The line of `announcement` for the log.
    IdLogEntry logEntry(const Underway& announcement, const AnnouncementReport& report) const;

    std::string m_executableDirectory;
    SettingsFile m_settings;
    Announcer& m_announcer;
    Now m_now;
    WallNow m_wallNow;
    IdScheduler m_schedule;

    std::string m_callSign;
    std::string m_prefix;
    std::string m_suffix;
    std::string m_waveFile;
    SoundOutput m_output;
    TransmitterSettings m_keying;
    std::optional<CwStyle> m_cwStyle;
    IdentificationSettings m_identification;
    IdRules m_idRules;

    bool m_quiet = false; ///< closing: see goQuiet()
    Underway m_current;
    /// The last announcement a command stopped, until its report comes: one that had played
    /// whole before the stop reached it still identified the station.
    Underway m_stopped;

    std::string m_announcementFault;
    std::string m_rigFault;    ///< why the rig could not be read, until it can again
    SensingSettings m_sensing;
    /// The last of each, as the rig and the other sources told it.
    StationReading m_rigReading;
    Sense m_lineOrAudioTransmitting;
    Sense m_lineOrAudioBusy;
    std::string m_transmittingFault; ///< why a line or audio input cannot tell the transmissions
    std::string m_busyFault;         ///< why a line or audio input cannot tell the channel
    std::string m_keyingFault; ///< while the transmitter may be keyed
    std::string m_beaconTimeFault; ///< the stored beacon time could not be used, until a new one is chosen
    std::string m_logFault;    ///< why the last line could not be written
    std::string m_guardFault;  ///< why no guard watches the keying
};

} // namespace tavrix
