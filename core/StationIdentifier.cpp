// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationIdentifier.h"

#include "AnnouncementPlan.h"
#include "CallSign.h"
#include "Error.h"
#include "IdLog.h"
#include "SettingsKeys.h"

#include <algorithm>
#include <utility>

namespace tavrix {

namespace keys = settings;

StationIdentifier::StationIdentifier(std::string executableDirectory, Announcer& announcer, Now now,
                                     WallNow wallNow)
    : m_executableDirectory(std::move(executableDirectory)),
      m_settings(keys::hostSettingsPath(m_executableDirectory)), m_announcer(announcer),
      m_now(std::move(now)), m_wallNow(std::move(wallNow))
{
    log = [this](const IdLogEntry& entry) {
        try {
            idlog::append(m_executableDirectory + std::string(idlog::kFileName), entry);
            logWritten({});
        } catch (const Error& error) {
            logWritten(error.what());
        }
    };
}

void StationIdentifier::startUp(const HostSettings& stored)
{
    // Announcements have the call sign even when a later step fails.
    m_callSign = stored.callSign;
    readDesignators();
    m_output = SoundOutput::read(m_settings);
    m_keying = TransmitterSettings::read(m_settings);
    m_cwStyle = readCwStyle(m_settings);
    m_identification = IdentificationSettings::read(m_settings);
    m_idRules = IdRules::read(m_settings);
    m_sensing = SensingSettings::read(m_settings);
    m_schedule.setBeaconTime(stored.beaconTime);
    if (stored.unusableBeaconTime)
        m_beaconTimeFault = "Stored beacon time " + std::to_string(*stored.unusableBeaconTime) +
                            " is not usable: " + std::to_string(stored.beaconTime) + " s used";
    if (stored.interval)
        m_schedule.chooseInterval(*stored.interval);
    applyRules();
    if (stored.idOn)
        turnOn();
    else
        turnOff();
}

void StationIdentifier::finishStartUp(const HostSettings& stored)
{
    m_schedule.setSoundType(stored.soundType);
    m_waveFile = stored.waveFile;
    alignCount();
}

void StationIdentifier::turnOn()
{
    if (m_schedule.isOn())
        return;
    m_schedule.on(m_now());
    applyRules();
    alignCount();
}

void StationIdentifier::turnOff()
{
    stopAnnouncement();
    m_schedule.off();
    applyRules();
}

void StationIdentifier::reset()
{
    stopAnnouncement();
    m_schedule.reset(m_now());
    applyRules();
    alignCount();
}

void StationIdentifier::chooseInterval(Interval interval)
{
    if (interval == Interval::UserDefined)
        m_schedule.userDefine();
    else
        m_schedule.tenMinutes();
}

void StationIdentifier::acceptBeaconTime(int seconds)
{
    if (seconds < IdScheduler::kShortestBeaconTime)
        throw Error("The beacon time must be at least " + std::to_string(IdScheduler::kShortestBeaconTime) +
                    " second");
    keys::write(m_settings, keys::BeaconTime, seconds);
    m_schedule.acceptBeaconTime(seconds);
    m_beaconTimeFault.clear();
}

int StationIdentifier::beaconTimeToPropose() const
{
    const int stored =
        m_settings.readInteger(keys::kSection, keys::BeaconTime.name, keys::kBeaconTimeDialogDefault);
    return stored < IdScheduler::kShortestBeaconTime ? m_schedule.beaconTime() : stored;
}

void StationIdentifier::chooseActivity(bool activity)
{
    m_identification.activity = activity;
    keys::write(m_settings, keys::IdMode, activity ? "Activity" : "Interval");
    applyRules();
}

void StationIdentifier::chooseWaveFile(const std::string& path)
{
    m_waveFile = path;
    keys::write(m_settings, keys::WavFile, m_waveFile);
}

const std::string& StationIdentifier::reloadCallSign()
{
    m_callSign = keys::read(m_settings, keys::CallSign);
    readDesignators();
    return m_callSign;
}

void StationIdentifier::changeCallSign(const std::string& callSign)
{
    m_callSign = callSign;
    keys::write(m_settings, keys::CallSign, m_callSign);
}

void StationIdentifier::changeDesignators(const std::string& prefix, const std::string& suffix)
{
    // Only what changed is written: a file that never had designators gets no empty keys.
    if (prefix != m_prefix) {
        m_prefix = prefix;
        keys::write(m_settings, keys::IdPrefix, m_prefix);
    }
    if (suffix != m_suffix) {
        m_suffix = suffix;
        keys::write(m_settings, keys::IdSuffix, m_suffix);
    }
}

void StationIdentifier::readDesignators()
{
    // One written by hand that is no designator is left out: its characters never form a path.
    m_prefix = enteredDesignator(keys::read(m_settings, keys::IdPrefix), DesignatorPlace::Prefix).value_or("");
    m_suffix = enteredDesignator(keys::read(m_settings, keys::IdSuffix), DesignatorPlace::Suffix).value_or("");
}

void StationIdentifier::chooseOutput(const SoundOutput& output)
{
    m_output = output;
    m_output.write(m_settings);
}

void StationIdentifier::chooseKeying(const TransmitterSettings& keying)
{
    const bool rigChanged = !(keying == m_keying);
    m_keying = keying;
    m_keying.write(m_settings);
    // A rig no longer read, or read anew, has no fault until a reading says so.
    if (rigChanged)
        m_rigFault.clear();
    // Sensing that is not stored follows the rig: read by it when one is named.
    m_sensing = SensingSettings::read(m_settings);
    applyRules();
}

void StationIdentifier::chooseRules(Administration administration)
{
    IdRules::choose(m_settings, administration);
    m_idRules = IdRules::read(m_settings);
    applyRules();
}

void StationIdentifier::chooseSensing(const SensingSettings& sensing)
{
    sensing.write(m_settings);
    m_sensing = SensingSettings::read(m_settings);
    m_transmittingFault.clear();
    m_busyFault.clear();
    m_lineOrAudioTransmitting.reset();
    m_lineOrAudioBusy.reset();
    applyRules();
}

void StationIdentifier::chooseCwStyle(const std::optional<CwStyle>& style)
{
    m_cwStyle = style;
    writeCwStyle(m_settings, m_cwStyle);
}

void StationIdentifier::testSound()
{
    if (m_quiet)
        return;
    // An identification cut short by the test counts as given.
    if (isAnnouncing() && m_current.reason)
        m_schedule.given(m_current.started, m_now());
    startAnnouncement(std::nullopt);
}

void StationIdentifier::goQuiet()
{
    stopAnnouncement();
    m_quiet = true;
    m_announcer.watch(std::nullopt);
}

void StationIdentifier::storeChoices(int top, int left)
{
    HostSettings::writeChoices(m_settings, m_schedule, top, left);
}

void StationIdentifier::wake()
{
    if (m_quiet || isAnnouncing())
        return;
    // A step of the wall clock is followed at the next wake.
    alignCount();
    act(m_schedule.advance(m_now()));
}

void StationIdentifier::act(const IdScheduler::Events& events)
{
    if (events.overdue && overdue)
        overdue();
    if (events.due) {
        try {
            startAnnouncement(events.due->reason, events.due->channel);
        } catch (...) {
            // An ID that could not even start is owed as one whose sound failed: tried again.
            if (!isAnnouncing()) {
                const auto now = m_now();
                m_schedule.playing(now);
                m_schedule.failed(now, now);
            }
            throw;
        }
        return;
    }
    // A warning ahead of the identification, so that the operator can finish a sentence first.
    if (events.warning && warned)
        warned(*events.warning);
}

bool StationIdentifier::reading(const StationReading& reading, const std::string& problem)
{
    if (!m_schedule.isOn() || isAnnouncing())
        return false;
    const std::string fault = problem.empty() ? std::string() : "Reading the rig failed: " + problem;
    const bool changed = fault != m_rigFault;
    m_rigFault = fault;
    m_rigReading = reading;
    senseNow();
    return changed;
}

bool StationIdentifier::sensed(Sensed what, Sense value, const std::string& problem)
{
    const bool transmitting = what == Sensed::Transmitting;
    (transmitting ? m_lineOrAudioTransmitting : m_lineOrAudioBusy) = value;
    std::string& shown = transmitting ? m_transmittingFault : m_busyFault;
    const std::string fault = problem.empty() ? std::string()
                              : transmitting  ? "Sensing transmissions failed: " + problem
                                              : "Sensing the channel failed: " + problem;
    const bool changed = fault != shown;
    shown = fault;
    if (m_schedule.isOn() && !isAnnouncing())
        senseNow();
    return changed;
}

void StationIdentifier::tellSenses()
{
    // What could not be told is unknown: it holds nothing back and ends no transmission.
    const auto from = [](const SenseSettings& sense, const Sense& rig, const Sense& other) -> Sense {
        switch (sense.source) {
        case SenseSource::Rig:
            return rig;
        case SenseSource::Audio:
        case SenseSource::Line:
            return other;
        case SenseSource::None:
            break;
        }
        return std::nullopt;
    };
    m_schedule.sense(m_now(), from(m_sensing.transmit, m_rigReading.transmitting, m_lineOrAudioTransmitting),
                     from(m_sensing.busy, m_rigReading.channelBusy, m_lineOrAudioBusy));
}

void StationIdentifier::senseNow()
{
    tellSenses();
    wake();
}

bool StationIdentifier::readsRig() const
{
    return m_keying.readsRig() &&
           (m_sensing.transmit.source == SenseSource::Rig || m_sensing.busy.source == SenseSource::Rig);
}

void StationIdentifier::finished(int number, const AnnouncementReport& report)
{
    if (number != 0 && number == m_stopped.number) {
        const Underway stopped = std::exchange(m_stopped, {});
        // The command that stopped it has said how the cycle goes on. But one that had played
        // whole before the stop reached it identified the station, and is told of; so is one
        // that had keyed, or tried to: the log says it was stopped, and the title whether the
        // keying failed.
        if (!report.stopped || report.keying != AnnouncementReport::Keying::None)
            tellOf(stopped, report);
        return;
    }
    if (number == 0 || number != m_current.number)
        return;
    const Underway ended = std::exchange(m_current, {});
    if (ended.reason) {
        // An identification whose sound did not go out was not given: the next chance tries it
        // again.
        if (report.soundError && !report.stopped)
            m_schedule.failed(ended.started, m_now());
        else
            m_schedule.given(ended.started, m_now());
        alignCount();
    } else {
        m_schedule.ended(m_now());
    }
    hearAgain();
    tellOf(ended, report);
    // During the cycle the title and the tray say what went wrong, without a box over the
    // operator's work.
    if (!ended.reason && report.soundError && testFailed)
        testFailed(*report.soundError);
    // Last: the count's missed second may start the next announcement at once, and this one is
    // told of above.
    wake();
}

void StationIdentifier::tellOf(const Underway& announcement, const AnnouncementReport& report)
{
    std::vector<std::string> faults;
    if (report.soundError)
        faults.push_back(*report.soundError);
    if (report.keying == AnnouncementReport::Keying::Failed)
        faults.push_back("Keying failed: " + report.keyingError);
    m_announcementFault.clear();
    for (const std::string& fault : faults)
        m_announcementFault += (m_announcementFault.empty() ? "" : " ") + fault;
    // A log that cannot be written is reported with the other faults, without a box.
    if (log)
        log(logEntry(announcement, report));
}

bool StationIdentifier::keyingChanged(bool maybeKeyed, const std::string& why)
{
    const std::string fault = maybeKeyed ? "Transmitter may be keyed: " + why : std::string();
    if (fault == m_keyingFault)
        return false;
    const bool alarm = maybeKeyed && m_keyingFault.empty();
    m_keyingFault = fault;
    if (alarm && keyingAlarm)
        keyingAlarm(fault);
    return true;
}

void StationIdentifier::logWritten(const std::string& fault)
{
    m_logFault = fault;
}

bool StationIdentifier::guardChanged(const std::string& fault)
{
    return std::exchange(m_guardFault, fault) != fault;
}

StationIdentifier::Progress StationIdentifier::progress() const
{
    const IdScheduler::Progress progress = m_schedule.progress(m_now());
    return {progress.maximum, progress.value};
}

std::string StationIdentifier::title() const
{
    // A transmitter that may be keyed comes before all else: a title cut short to the window's
    // width still says it.
    const std::string line =
        m_keyingFault.empty() ? m_schedule.stateLine() : m_keyingFault + " - " + m_schedule.stateLine();
    const std::string faults = otherFaults();
    return faults.empty() ? line : line + " - " + faults;
}

std::string StationIdentifier::nextIdentification() const
{
    if (isAnnouncing())
        return "Identifying now";
    switch (m_schedule.waiting(m_now())) {
    case IdScheduler::Waiting::ForOperator:
        return "ID waiting for the end of this transmission";
    case IdScheduler::Waiting::ForChannel:
        return "ID waiting for a clear channel";
    case IdScheduler::Waiting::No:
        break;
    }
    if (const auto seconds = m_schedule.secondsToNext(m_now()))
        return "Next ID in " + std::to_string(*seconds) + " s";
    if (m_schedule.isOn() && m_schedule.activity())
        return "Next ID: idle, until the station transmits";
    return {};
}

std::string StationIdentifier::faultLine() const
{
    const std::string others = otherFaults();
    return m_keyingFault.empty() || others.empty() ? m_keyingFault + others : m_keyingFault + " " + others;
}

std::string StationIdentifier::otherFaults() const
{
    std::string line;
    for (const std::string* fault : {&m_announcementFault, &m_guardFault, &m_logFault, &m_rigFault,
                                     &m_transmittingFault, &m_busyFault, &m_beaconTimeFault})
        if (!fault->empty())
            line += (line.empty() ? "" : " ") + *fault;
    return line;
}

void StationIdentifier::startAnnouncement(std::optional<IdScheduler::Reason> reason, std::string channel)
{
    std::vector<Sound> sounds;
    if (m_schedule.soundType() == SoundType::Cw && m_cwStyle) {
        sounds.emplace_back(synthesizeCw(wholeId(), *m_cwStyle));
    } else {
        const SoundType type = m_schedule.soundType();
        for (const auto& part : {designatorFiles(type, m_prefix, m_executableDirectory),
                                 announcementFiles(type, m_callSign, m_executableDirectory, m_waveFile),
                                 designatorFiles(type, m_suffix, m_executableDirectory)})
            for (const std::string& file : part)
                sounds.emplace_back(findIgnoringCase(file));
    }
    // The announcer stops one that plays before it starts this one.
    if (isAnnouncing())
        m_stopped = std::exchange(m_current, {});
    m_current = {.reason = reason,
                 .callSign = wholeId(),
                 .sound = m_schedule.soundType(),
                 .started = m_now(),
                 .startedAt = std::chrono::system_clock::to_time_t(m_wallNow()),
                 .channel = std::move(channel)};
    m_current.number = m_announcer.start({std::move(sounds), m_output, m_keying});
    m_schedule.playing(m_current.started);
}

void StationIdentifier::stopAnnouncement()
{
    if (!isAnnouncing())
        return;
    m_announcer.stop();
    m_stopped = std::exchange(m_current, {});
    m_schedule.ended(m_now());
    hearAgain();
}

void StationIdentifier::hearAgain()
{
    // A line or an input tells only of its changes, some of them while the announcement played:
    // the schedule hears what each said last. What the rig read before the announcement is
    // stale: it counts as unknown until its next reading. The caller wakes the schedule.
    m_rigReading = {};
    if (m_schedule.isOn())
        tellSenses();
}

void StationIdentifier::applyRules()
{
    using Seconds = IdScheduler::Seconds;
    m_schedule.setRules({.activity = m_identification.activity,
                         .quietTime = Seconds(m_identification.quietTime),
                         .politeWait = Seconds(m_identification.politeWait),
                         .early = Seconds(m_identification.early),
                         .warning = m_identification.warning,
                         .activityInterval = m_idRules.activityInterval
                                                 ? std::optional(Seconds(*m_idRules.activityInterval))
                                                 : std::nullopt,
                         .atStart = m_idRules.atStart},
                        m_sensing.sensesOperator());
    std::optional<TransmitterSettings> watched;
    if (m_schedule.isOn() && readsRig() && !m_quiet) {
        watched = m_keying;
    } else {
        m_rigFault.clear();
        m_rigReading = {};
    }
    // A line or an input tells only of a change: the schedule hears what it said last.
    if (m_schedule.isOn() && !isAnnouncing())
        senseNow();
    m_announcer.watch(watched);
}

void StationIdentifier::alignCount()
{
    if (!m_identification.align || !m_schedule.isOn())
        return;
    // How far the local clock is past its hour, to the fraction of a second.
    const std::chrono::system_clock::time_point wall = m_wallNow();
    const auto whole = std::chrono::floor<std::chrono::seconds>(wall);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(whole);
    std::tm local{};
    localtime_r(&seconds, &local);
    m_schedule.followClock(m_now(), std::chrono::seconds(local.tm_min * 60 + local.tm_sec) + (wall - whole));
}

IdLogEntry StationIdentifier::logEntry(const Underway& announcement, const AnnouncementReport& report) const
{
    IdLogEntry entry;
    entry.time = announcement.startedAt;
    entry.callSign = announcement.callSign;
    entry.sound = announcement.sound == SoundType::Cw     ? "CW"
                  : announcement.sound == SoundType::File ? "File"
                                                          : "Voice";
    entry.reason = !announcement.reason                                ? "test"
                   : *announcement.reason == IdScheduler::Reason::Closing ? "closing"
                   : *announcement.reason == IdScheduler::Reason::Start   ? "start"
                                                                       : "interval";
    switch (report.keying) {
    case AnnouncementReport::Keying::None:
        entry.keying = "none";
        break;
    case AnnouncementReport::Keying::Keyed:
        entry.keying = "keyed";
        break;
    case AnnouncementReport::Keying::Failed:
        entry.keying = "failed: " + report.keyingError;
        break;
    }
    entry.channel = announcement.channel;
    if (report.stopped) {
        entry.outcome = "stopped";
    } else if (report.soundError) {
        entry.outcome = "failed: " + *report.soundError;
    } else if (!report.missingSounds.empty()) {
        entry.outcome = "failed: ";
        for (const std::string& missing : report.missingSounds)
            entry.outcome += missing + ", ";
        entry.outcome += "alert played";
    } else {
        entry.outcome = "played";
    }
    return entry;
}

} // namespace tavrix
