// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationIdentifier.h"

#include "AnnouncementPlan.h"
#include "Error.h"
#include "IdLog.h"
#include "SettingsKeys.h"

#include <algorithm>
#include <utility>

namespace tavrix {

namespace keys = settings;

StationIdentifier::StationIdentifier(std::string executableDirectory, Announcer& announcer)
    : m_executableDirectory(std::move(executableDirectory)),
      m_settings(keys::hostSettingsPath(m_executableDirectory)), m_announcer(announcer)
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
    m_output = SoundOutput::read(m_settings);
    m_keying = TransmitterSettings::read(m_settings);
    m_cwStyle = readCwStyle(m_settings);
    m_identification = IdentificationSettings::read(m_settings);
    m_cycle.setBeaconTime(stored.beaconTime);
    if (stored.interval)
        m_cycle.chooseInterval(*stored.interval);
    m_schedule.intervalChanged();
    if (stored.idOn)
        turnOn();
    else
        turnOff();
}

void StationIdentifier::finishStartUp(const HostSettings& stored)
{
    m_cycle.setSoundType(stored.soundType);
    m_waveFile = stored.waveFile;
    alignCount();
}

void StationIdentifier::turnOn()
{
    if (m_cycle.isOn())
        return;
    m_cycle.on();
    restartSchedule();
    alignCount();
}

void StationIdentifier::turnOff()
{
    stopAnnouncement();
    m_cycle.off();
    restartSchedule();
}

void StationIdentifier::reset()
{
    stopAnnouncement();
    m_cycle.reset();
    restartSchedule();
    alignCount();
}

void StationIdentifier::chooseInterval(Interval interval)
{
    if (interval == Interval::UserDefined)
        m_cycle.userDefine();
    else
        m_cycle.tenMinutes();
    m_schedule.intervalChanged();
}

void StationIdentifier::acceptBeaconTime(int seconds)
{
    m_cycle.setBeaconTime(seconds);
    keys::write(m_settings, keys::BeaconTime, seconds);
    m_cycle.acceptBeaconTime(seconds);
    m_schedule.intervalChanged();
}

int StationIdentifier::beaconTimeToPropose() const
{
    return m_settings.readInteger(keys::kSection, keys::BeaconTime.name, keys::kBeaconTimeDialogDefault);
}

void StationIdentifier::chooseActivity(bool activity)
{
    m_identification.activity = activity;
    keys::write(m_settings, keys::IdMode, activity ? "Activity" : "Interval");
    restartSchedule();
}

void StationIdentifier::chooseWaveFile(const std::string& path)
{
    m_waveFile = path;
    keys::write(m_settings, keys::WavFile, m_waveFile);
}

const std::string& StationIdentifier::reloadCallSign()
{
    m_callSign = keys::read(m_settings, keys::CallSign);
    return m_callSign;
}

void StationIdentifier::changeCallSign(const std::string& callSign)
{
    m_callSign = callSign;
    keys::write(m_settings, keys::CallSign, m_callSign);
}

void StationIdentifier::chooseOutput(const SoundOutput& output)
{
    m_output = output;
    m_output.write(m_settings);
}

void StationIdentifier::chooseKeying(const TransmitterSettings& keying)
{
    m_keying = keying;
    m_keying.write(m_settings);
    restartSchedule();
}

void StationIdentifier::chooseCwStyle(const std::optional<CwStyle>& style)
{
    m_cwStyle = style;
    writeCwStyle(m_settings, m_cwStyle);
}

void StationIdentifier::testSound()
{
    // An identification cut short by the test counts as given.
    if (isAnnouncing() && m_current.reason)
        m_schedule.given(m_current.started);
    startAnnouncement(std::nullopt);
}

void StationIdentifier::close(int top, int left)
{
    stopAnnouncement();
    HostSettings::writeChoices(m_settings, m_cycle, top, left);
}

void StationIdentifier::tick(IntervalTimer timer)
{
    // The count stands still while an announcement plays; the ticks missed meanwhile are not
    // made up, but for one that counts when it ends, so that the next announcement keeps the
    // interval from this one's start.
    if (isAnnouncing()) {
        m_missedTick = timer;
        return;
    }
    if (const auto due = m_schedule.tick(timer, Clock::now())) {
        startIfDue(due);
        return;
    }
    // A warning ahead of the identification, so that the operator can finish a sentence first.
    if (const auto left = m_schedule.warning(Clock::now()); left && warned)
        warned(*left);
}

bool StationIdentifier::reading(const StationReading& reading, const std::string& problem)
{
    if (!m_cycle.isOn() || isAnnouncing())
        return false;
    const std::string fault = problem.empty() ? std::string() : "Reading the rig failed: " + problem;
    const bool changed = fault != m_rigFault;
    m_rigFault = fault;
    startIfDue(m_schedule.reading(Clock::now(), problem.empty(), reading.transmitting,
                                  reading.channelBusy.value_or(false)));
    return changed;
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
            m_schedule.failed(ended.started, Clock::now());
        else
            m_schedule.given(ended.started);
        alignCount();
    }
    tellOf(ended, report);
    // During the cycle the title and the tray say what went wrong, without a box over the
    // operator's work.
    if (!ended.reason && report.soundError && testFailed)
        testFailed(*report.soundError);
    // Last: the tick may start the next announcement at once, and this one is told of above.
    if (const IntervalTimer missed = std::exchange(m_missedTick, IntervalTimer::None);
        missed != IntervalTimer::None)
        tick(missed);
}

void StationIdentifier::tellOf(const Underway& announcement, const AnnouncementReport& report)
{
    std::vector<std::string> faults;
    if (report.soundError)
        faults.push_back(*report.soundError);
    if (report.keying == AnnouncementReport::Keying::Failed)
        faults.push_back("Keying failed: " + report.keyingError);
    if (!report.guardFault.empty())
        faults.push_back(report.guardFault);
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

StationIdentifier::Progress StationIdentifier::progress() const
{
    if (m_schedule.activity()) {
        // Full as the next identification comes; empty while the station is idle.
        const int length = m_schedule.intervalLength();
        const auto left = m_schedule.secondsToNext(Clock::now());
        return {length, left ? length - std::min(*left, length) : 0};
    }
    const int maximum = m_cycle.progressMaximum();
    const int position = m_cycle.progressPosition();
    // A count above the maximum shows full; so does any count against a beacon time of 0.
    if (maximum <= 0)
        return {1, position > 0 ? 1 : 0};
    return {maximum, std::clamp(position, 0, maximum)};
}

std::string StationIdentifier::title() const
{
    // A transmitter that may be keyed comes before all else: a title cut short to the window's
    // width still says it.
    const std::string line =
        m_keyingFault.empty() ? m_cycle.stateLine() : m_keyingFault + " - " + m_cycle.stateLine();
    const std::string faults = otherFaults();
    return faults.empty() ? line : line + " - " + faults;
}

std::string StationIdentifier::nextIdentification() const
{
    if (isAnnouncing())
        return "Identifying now";
    if (m_schedule.waiting(Clock::now()))
        return "ID waiting for a clear channel";
    if (const auto seconds = m_schedule.secondsToNext(Clock::now()))
        return "Next ID in " + std::to_string(*seconds) + " s";
    if (m_cycle.isOn() && m_schedule.activity())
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
    for (const std::string* fault : {&m_announcementFault, &m_logFault, &m_rigFault})
        if (!fault->empty())
            line += (line.empty() ? "" : " ") + *fault;
    return line;
}

void StationIdentifier::startAnnouncement(std::optional<IdPolicy::Reason> reason, std::string channel)
{
    std::vector<Sound> sounds;
    if (m_cycle.soundType() == SoundType::Cw && m_cwStyle) {
        sounds.emplace_back(synthesizeCw(m_callSign, *m_cwStyle));
    } else {
        for (const std::string& file :
             announcementFiles(m_cycle.soundType(), m_callSign, m_executableDirectory, m_waveFile))
            sounds.emplace_back(findIgnoringCase(file));
    }
    // The announcer stops one that plays before it starts this one.
    if (isAnnouncing())
        m_stopped = std::exchange(m_current, {});
    m_current = {.reason = reason,
                 .callSign = m_callSign,
                 .sound = m_cycle.soundType(),
                 .started = Clock::now(),
                 .startedAt = std::time(nullptr),
                 .channel = std::move(channel)};
    m_current.number = m_announcer.start({std::move(sounds), m_output, m_keying});
}

void StationIdentifier::stopAnnouncement()
{
    if (!isAnnouncing())
        return;
    m_announcer.stop();
    m_stopped = std::exchange(m_current, {});
    m_missedTick = IntervalTimer::None;
}

void StationIdentifier::startIfDue(const std::optional<IdSchedule::Due>& due)
{
    if (due)
        startAnnouncement(due->reason, due->channel);
}

void StationIdentifier::restartSchedule()
{
    m_schedule.restart(m_identification, m_keying.readsRig());
    // A rig no longer read, or read anew, has no fault until a reading says so.
    m_rigFault.clear();
    std::optional<TransmitterSettings> watched;
    if (m_cycle.isOn() && m_keying.readsRig())
        watched = m_keying;
    m_announcer.watch(watched);
}

void StationIdentifier::alignCount()
{
    if (!m_identification.align || !m_cycle.isOn())
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    m_cycle.countFrom(
        secondsIntoAlignedInterval(local.tm_min * 60 + local.tm_sec, m_schedule.intervalLength()));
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
                   : *announcement.reason == IdPolicy::Reason::Closing ? "closing"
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
