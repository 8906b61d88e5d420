// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnnouncementRunner.h"

#include <exception>

namespace tavrix {

/// The real world of one announcement, or of a keying test: the steady clock, waits that a stop
/// cuts short, the transmitter, and the player or, for a test, a silence of the given length.
class AnnouncementRunner::Ports : public AnnouncementPorts
{
public:
    // Holds references only. An instance lives on the runner thread's stack for one announcement
    // or test, and the caller keeps the transmitter and the stop flag alive meanwhile.
    Ports(AnnouncementRunner& runner, Transmitter& transmitter, const std::atomic<bool>& stop)
        : m_runner(runner), m_transmitter(transmitter), m_stop(stop)
    {
    }

    /// Plays `announcement`; without one, keeps silent for `silence` instead.
    void plays(const Announcement* announcement, Clock::duration silence = {})
    {
        m_announcement = announcement;
        m_silence = silence;
    }
    std::vector<std::string> missing;

    Clock::time_point now() const override { return Clock::now(); }

    // True when `when` was reached, false when the stop flag is set, even if the time has passed
    // as well. A flag already set returns at once without sleeping.
    bool waitUntil(Clock::time_point when) override
    {
        // The runner sets stop flags under this same mutex before it notifies m_wake, so a stop
        // cannot slip in between the check of the flag and the sleep.
        std::unique_lock lock(m_runner.m_mutex);
        return !m_runner.m_wake.wait_until(lock, when, [this] { return m_stop.load(); });
    }

    std::optional<KeyFault> key(Clock::duration atMost) override { return m_transmitter.key(atMost); }
    std::optional<std::string> unkey() override { return m_transmitter.unkey(); }
    std::optional<std::string> unkeyAnew() override { return m_transmitter.unkeyAnew(); }

    std::optional<std::string> play(const std::function<std::optional<PlayWindow>()>& ready,
                                    Clock::time_point& ended) override
    {
        if (m_announcement) {
            // The window is left wide open here because `ready` supplies the real one once the
            // device is open.
            SoundPlayer::Options options{m_announcement->output, Clock::time_point::min(), Clock::time_point::max(),
                                         &m_stop, &ended, ready, &missing};
            return m_runner.m_player.play(m_announcement->sounds, options);
        }
        // A test opens no device, so `ready` is asked straight away. With a window starting 200 ms
        // from now and a silence of 500 ms, `ended` is set about 700 ms from now; without a
        // window, or after a stop, it stays untouched.
        const std::optional<PlayWindow> window = ready();
        if (window && waitUntil(window->start + m_silence))
            ended = now();
        return std::nullopt;
    }

private:
    AnnouncementRunner& m_runner;
    Transmitter& m_transmitter;
    const std::atomic<bool>& m_stop;
    const Announcement* m_announcement = nullptr;
    Clock::duration m_silence{};
};

AnnouncementRunner::AnnouncementRunner(SoundPlayer& player, TransmitterFactory makeTransmitter, QObject* parent)
    : QObject(parent), m_player(player), m_makeTransmitter(std::move(makeTransmitter)),
      m_thread([this] { work(); })
{
}

// Pending work is dropped and the current job is told to stop. The join then waits for work() to
// leave its loop and let go of its transmitters, so the members it uses must outlive it.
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

// The newest announcement wins: it stops the one under way and overwrites one still waiting. If 2
// and then 3 are started while 1 plays, and the thread has not yet picked up 2, finished() comes
// for 1 and 3 but not for 2.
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

bool AnnouncementRunner::quiet(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(m_mutex);
    m_pending.reset();
    // The waiting test is flagged rather than removed, so that the thread still picks it up and
    // calls its `done`, without keying.
    if (m_pendingTest)
        m_pendingTest->stop->store(true);
    if (m_stopCurrent)
        m_stopCurrent->store(true);
    m_wake.notify_all();
    // work() moves a job from pending to m_stopCurrent within one locked section, so this
    // condition cannot see a gap between the two. finished() is emitted after m_ended is notified
    // and may therefore come after this returns.
    return m_ended.wait_until(lock, deadline, [this] { return !m_stopCurrent && !m_pendingTest; });
}

void AnnouncementRunner::watch(std::optional<TransmitterSettings> station, std::chrono::milliseconds period)
{
    {
        std::lock_guard lock(m_mutex);
        // A station whose settings do not read the rig counts as none, which lets the thread sleep
        // without a timeout.
        if (station && !station->readsRig())
            station.reset();
        m_watched = std::move(station);
        m_watchPeriod = period;
    }
    m_wake.notify_all();
}

std::function<void()> AnnouncementRunner::testKeying(TransmitterSettings settings, std::chrono::milliseconds length,
                                                     std::function<void(std::optional<std::string>)> done)
{
    // The waiting test, the thread running it and the returned function share this flag, so
    // calling that function after the test has ended does nothing to a later one. It also captures
    // the runner and must not be called once that is gone.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    std::optional<KeyingTest> replaced;
    {
        std::lock_guard lock(m_mutex);
        // One test waits at a time. The one replaced is called back below, outside the lock, so
        // its callback may call the runner again.
        replaced = std::exchange(m_pendingTest, KeyingTest{std::move(settings), length, std::move(done), stop});
    }
    m_wake.notify_all();
    if (replaced)
        replaced->done("The test was cut short.");
    return [this, stop] {
        {
            std::lock_guard lock(m_mutex);
            stop->store(true);
        }
        m_wake.notify_all();
    };
}

// One job is done per pass, in this order: quitting, an unkey attempt that is due, an
// announcement, a keying test, a reading of the rig. The mutex is released around each call that
// may take long, so start() and stop() do not wait on a rig or a sound device.
void AnnouncementRunner::work()
{
    using Clock = std::chrono::steady_clock;
    auto nextRead = Clock::now();
    for (;;) {
        std::unique_lock lock(m_mutex);
        const auto jobOrQuit = [this] { return m_pending || m_pendingTest || m_quitting; };
        if (!jobOrQuit()) {
            // The rig is not read while the transmitter may be keyed: its transmitting would be ours.
            std::optional<Clock::time_point> wake = m_keying.nextAttempt();
            if (m_watched && !m_keying.maybeKeyed())
                wake = nextRead;
            if (wake)
                m_wake.wait_until(lock, *wake, jobOrQuit);
            else
                m_wake.wait(lock, [&] { return jobOrQuit() || m_watched.has_value() || m_keying.maybeKeyed(); });
        }
        if (m_quitting)
            break;
        if (const auto attempt = m_keying.nextAttempt(); attempt && Clock::now() >= *attempt) {
            lock.unlock();
            retryUnkey();
            continue;
        }
        if (m_pending) {
            const Announcement announcement = std::move(*m_pending);
            const int number = m_pendingNumber;
            m_pending.reset();
            // A fresh flag for each announcement keeps a stop meant for the previous one from
            // cutting this one.
            auto stop = std::make_shared<std::atomic<bool>>(false);
            m_stopCurrent = stop;
            lock.unlock();

            const AnnouncementReport report = announce(announcement, *stop);

            lock.lock();
            m_stopCurrent.reset();
            lock.unlock();
            m_ended.notify_all();
            reportKeying();
            emit finished(number, report);
            continue;
        }
        if (m_pendingTest) {
            const KeyingTest test = std::move(*m_pendingTest);
            m_pendingTest.reset();
            // With the test's own flag installed here, start(), stop() and quiet() cut a running
            // test the same way as an announcement.
            m_stopCurrent = test.stop;
            lock.unlock();

            testKeying(test);

            lock.lock();
            m_stopCurrent.reset();
            lock.unlock();
            m_ended.notify_all();
            reportKeying();
            continue;
        }
        if (m_watched && !m_keying.maybeKeyed() && Clock::now() >= nextRead) {
            // Copied under the lock, since watch() may replace both while the rig is being read.
            const TransmitterSettings station = *m_watched;
            const auto period = m_watchPeriod;
            lock.unlock();
            const bool read = readStation(station);
            // Counted from the end of the reading: one that takes 30 ms at a period of 100 ms
            // makes readings start about 130 ms apart.
            nextRead = Clock::now() + (read ? period : std::chrono::milliseconds(kRetryAfterFailure));
        }
    }
    // Whatever ended the last announcement unkeyed what it could. A transmitter that may still be
    // keyed gets one more attempt; should that fail too, its guard goes on once it is let go.
    if (m_keying.maybeKeyed())
        retryUnkey();
    m_maybeKeyed.reset();
    m_transmitter.reset();
}

// The pointer stays owned by the runner and is good only until the settings change or
// dropTransmitter() runs.
Transmitter* AnnouncementRunner::transmitterFor(const TransmitterSettings& settings)
{
    if (!m_transmitter || m_transmitterSettings != settings) {
        dropTransmitter();
        m_transmitter = m_makeTransmitter(settings);
        m_transmitterSettings = settings;
        m_transmitter->onGuardChanged(
            [this](const std::string& fault) { emit guardChanged(QString::fromStdString(fault)); });
    }
    return m_transmitter.get();
}

void AnnouncementRunner::dropTransmitter()
{
    // Only one transmitter is set aside. If one already is, it stays, and the current one is
    // simply closed below.
    if (m_keying.maybeKeyed() && m_transmitter && !m_maybeKeyed)
        m_maybeKeyed = std::move(m_transmitter);
    // A guard given up with its transmitter is nobody's fault any more.
    const bool guardFaulted = m_transmitter && !m_transmitter->guardFault().empty();
    m_transmitter.reset();
    m_transmitterSettings.reset();
    if (guardFaulted)
        emit guardChanged(QString());
}

bool AnnouncementRunner::readStation(const TransmitterSettings& station)
{
    StationReading reading;
    const std::optional<std::string> problem = transmitterFor(station)->read(reading);
    emit stationRead(reading, problem ? QString::fromStdString(*problem) : QString());
    // A reading that reports a problem but still shows the rig transmitting or the channel busy
    // counts as made, so the next follows after the normal period and not after
    // kRetryAfterFailure.
    return !problem || reading.transmitting || reading.channelBusy;
}

void AnnouncementRunner::retryUnkey()
{
    // The transmitter set aside comes first, as it is the one that may be keyed. With neither
    // present there is nothing to unkey, and the state is cleared.
    Transmitter* transmitter = m_maybeKeyed ? m_maybeKeyed.get() : m_transmitter.get();
    std::optional<std::string> problem;
    if (transmitter)
        problem = transmitter->unkeyAnew();
    if (problem) {
        m_keying.unkeyFailed(std::move(*problem), std::chrono::steady_clock::now());
    } else {
        m_keying.unkeyed();
        m_maybeKeyed.reset();
    }
    reportKeying();
}

void AnnouncementRunner::reportKeying()
{
    const std::pair<bool, std::string> now{m_keying.maybeKeyed(), m_keying.why()};
    // Nothing is emitted for an unchanged state, nor for an unkeyed one before the first trouble.
    // A new reason while still maybe keyed does count as a change.
    if (m_keyingReported == now || (!m_keyingReported && !now.first))
        return;
    m_keyingReported = now;
    emit keyingChanged(now.first, QString::fromStdString(now.second));
}

AnnouncementReport AnnouncementRunner::announce(const Announcement& announcement, const std::atomic<bool>& stop)
{
    Transmitter* transmitter = nullptr;
    // An announcement that neither keys nor reads the rig closes the connection, and NoTransmitter
    // takes its place in the ports. One that only reads the rig gets the transmitter, but a plan
    // that does not key.
    if (!announcement.keying.keys() && !announcement.keying.readsRig())
        dropTransmitter();
    else
        transmitter = transmitterFor(announcement.keying);
    const KeyingPlan plan{announcement.keying.keys() && transmitter != nullptr,
                          std::chrono::milliseconds(announcement.keying.leadMs),
                          std::chrono::milliseconds(announcement.keying.tailMs)};
    NoTransmitter none;
    Ports ports(*this, transmitter ? *transmitter : none, stop);
    ports.plays(&announcement);
    AnnouncementReport report;
    // Whatever the sound or the rig's library throws, the keying has been undone on its way out
    // and the thread goes on.
    try {
        report = runAnnouncement(ports, plan, m_player.lengthOf(announcement.sounds), m_keying);
    } catch (const std::exception& error) {
        report.soundError = std::string("The announcement failed: ") + error.what();
    } catch (...) {
        report.soundError = "The announcement failed";
    }
    // Taken after the try block, so files found missing before an exception are still reported.
    report.missingSounds = std::move(ports.missing);
    return report;
}

void AnnouncementRunner::testKeying(const KeyingTest& test)
{
    // Catches a test cancelled while it waited, before a connection is opened for it.
    if (test.stop->load()) {
        test.done("The test was cut short.");
        return;
    }
    Transmitter* transmitter = transmitterFor(test.settings);
    Ports ports(*this, *transmitter, *test.stop);
    ports.plays(nullptr, test.length);
    AnnouncementReport report;
    try {
        // Lead and tail are zero, so the silence alone sets how long the transmitter is keyed.
        report = runAnnouncement(ports, KeyingPlan{test.settings.keys(), {}, {}}, test.length, m_keying);
    } catch (const std::exception& error) {
        report.keying = AnnouncementReport::Keying::Failed;
        report.keyingError = error.what();
    }
    // A keying failure outranks a stop, so a test that was cut short and also failed to key or
    // unkey reports the failure.
    if (report.keying == AnnouncementReport::Keying::Failed)
        test.done(report.keyingError);
    else if (report.stopped)
        test.done("The test was cut short.");
    else if (!transmitter->guardFault().empty())
        test.done("Keyed and unkeyed, but " + transmitter->guardFault());
    else
        test.done(std::nullopt);
}

} // namespace tavrix
