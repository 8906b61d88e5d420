// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnnouncementRunner.h"

namespace tavrix {

/// The real world of one announcement: the steady clock, waits that a stop cuts short, the
/// runner's transmitter and the player.
class AnnouncementRunner::Ports : public AnnouncementPorts
{
public:
    Ports(AnnouncementRunner& runner, const Announcement& announcement, const std::atomic<bool>& stop)
        : m_runner(runner), m_announcement(announcement), m_stop(stop)
    {
    }

    Clock::time_point now() const override { return Clock::now(); }

    bool waitUntil(Clock::time_point when) override
    {
        std::unique_lock lock(m_runner.m_mutex);
        return !m_runner.m_wake.wait_until(lock, when, [this] { return m_stop.load(); });
    }

    std::optional<std::string> setKeyed(bool keyed) override
    {
        return m_runner.m_transmitter->setKeyed(keyed);
    }

    std::optional<std::string> play(Clock::time_point start, Clock::time_point deadline,
                                    Clock::time_point& ended) override
    {
        return m_runner.m_player.play(m_announcement.sounds, {m_announcement.output, start, deadline, &m_stop, &ended});
    }

private:
    AnnouncementRunner& m_runner;
    const Announcement& m_announcement;
    const std::atomic<bool>& m_stop;
};

AnnouncementRunner::AnnouncementRunner(SoundPlayer& player, TransmitterFactory makeTransmitter, QObject* parent)
    : QObject(parent), m_player(player), m_makeTransmitter(std::move(makeTransmitter)),
      m_thread([this] { work(); })
{
}

AnnouncementRunner::~AnnouncementRunner()
{
    {
        std::lock_guard lock(m_mutex);
        m_quitting = true;
        m_pending.reset();
        if (m_stopCurrent)
            m_stopCurrent->store(true);
    }
    m_wake.notify_all();
    m_thread.join();
}

int AnnouncementRunner::start(Announcement announcement)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopCurrent)
            m_stopCurrent->store(true);
        m_pending = std::move(announcement);
        m_pendingNumber = ++m_lastNumber;
    }
    m_wake.notify_all();
    return m_lastNumber;
}

void AnnouncementRunner::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_pending.reset();
        if (m_stopCurrent)
            m_stopCurrent->store(true);
    }
    m_wake.notify_all();
}

void AnnouncementRunner::watch(std::optional<TransmitterSettings> station, std::chrono::milliseconds period)
{
    {
        std::lock_guard lock(m_mutex);
        if (station && !station->readsRig())
            station.reset();
        m_watched = std::move(station);
        m_watchPeriod = period;
    }
    m_wake.notify_all();
}

void AnnouncementRunner::work()
{
    using Clock = std::chrono::steady_clock;
    auto nextRead = Clock::now();
    for (;;) {
        std::unique_lock lock(m_mutex);
        const auto jobOrQuit = [this] { return m_pending || m_quitting; };
        if (!jobOrQuit()) {
            if (m_watched)
                m_wake.wait_until(lock, nextRead, jobOrQuit);
            else
                m_wake.wait(lock, [&] { return jobOrQuit() || m_watched.has_value(); });
        }
        if (m_quitting)
            break;
        if (!m_pending) {
            if (m_watched && Clock::now() >= nextRead) {
                const TransmitterSettings station = *m_watched;
                const auto period = m_watchPeriod;
                lock.unlock();
                const bool read = readStation(station);
                nextRead = Clock::now() + (read ? period : std::chrono::milliseconds(kRetryAfterFailure));
            }
            continue;
        }
        const Announcement announcement = std::move(*m_pending);
        const int number = m_pendingNumber;
        m_pending.reset();
        auto stop = std::make_shared<std::atomic<bool>>(false);
        m_stopCurrent = stop;
        lock.unlock();

        const AnnouncementReport report = announce(announcement, *stop);

        lock.lock();
        m_stopCurrent.reset();
        lock.unlock();
        emit finished(number, report);
    }
    // Whatever ended the last announcement, it unkeyed; the connection closes with the transmitter.
    m_transmitter.reset();
}

Transmitter* AnnouncementRunner::transmitterFor(const TransmitterSettings& settings)
{
    if (!m_transmitter || m_transmitterSettings != settings) {
        m_transmitter.reset();
        m_transmitter = m_makeTransmitter(settings);
        m_transmitterSettings = settings;
    }
    return m_transmitter.get();
}

bool AnnouncementRunner::readStation(const TransmitterSettings& station)
{
    StationReading reading;
    const std::optional<std::string> problem = transmitterFor(station)->read(reading);
    emit stationRead(reading, problem ? QString::fromStdString(*problem) : QString());
    return !problem;
}

AnnouncementReport AnnouncementRunner::announce(const Announcement& announcement, const std::atomic<bool>& stop)
{
    if (!announcement.keying.keys() && !announcement.keying.readsRig()) {
        m_transmitter.reset();
        m_transmitterSettings.reset();
    } else {
        transmitterFor(announcement.keying);
    }
    const KeyingPlan plan{announcement.keying.keys() && m_transmitter != nullptr,
                          std::chrono::milliseconds(announcement.keying.leadMs),
                          std::chrono::milliseconds(announcement.keying.tailMs)};
    Ports ports(*this, announcement, stop);
    return runAnnouncement(ports, plan, m_player.lengthOf(announcement.sounds));
}

} // namespace tavrix
