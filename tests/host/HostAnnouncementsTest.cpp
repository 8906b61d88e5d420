// SPDX-License-Identifier: GPL-3.0-or-later
// Announcements as the window sees them: played on their own thread while the window answers,
// keyed around, stopped by the commands that end them, and their faults shown.
#include "CwDialog.h"
#include "HostWindow.h"
#include "RulesDialog.h"
#include "SoundDeviceDialog.h"
#include "StationSensingDialog.h"
#include "TrayIcon.h"
#include "TransmitterDialog.h"
#include "audio/AlsaPlayer.h"
#include "suite/Application.h"
#include "suite/ApplicationTitle.h"
#include "core/IdLog.h"
#include "tests/support/AlsaTestDevice.h"
#include "tests/support/Children.h"
#include "tests/support/Files.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RecordingPlayer.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sndfile.h>
#include <memory>
#include <mutex>

using namespace std::chrono_literals;
using tavrix::test::ScriptedDialogs;
using Shown = ScriptedDialogs::Shown;
using tavrix::test::child;

namespace {

/// How long a test waits for what it expects, in milliseconds: what takes a moment normally may
/// take a hundred times as long under the sanitisers on two busy cores.
constexpr int kPatience = 10000;

/// What the host asked of its transmitter, in order; shared by the transmitters it makes.
struct KeyingRecord
{
    // Guards the whole record, since the host keys and reads on other threads than the one the
    // test runs on.
    std::mutex mutex;
    // One entry per call in order of arrival: "key", "unkey" or "unkey anew". Failed calls are
    // entered too.
    std::vector<std::string> events;
    // Grows by one each time the host asks for a transmitter, so its size tells whether a
    // connection was kept or made again.
    std::vector<tavrix::TransmitterSettings> made;
    // Returned by each key() until a test resets it; empty means that keying works.
    std::optional<tavrix::KeyFault> keyFault;
    /// Unkeys that fail from now on, before one gets through.
    int unkeysToFail = 0;
    /// What the rig says when read, or why it cannot be.
    tavrix::StationReading reading;
    // Empty while the rig can be read; otherwise the text that read() hands back as its error.
    std::optional<std::string> readFault;
    // Counts calls of read(), whether they succeed or not. waitForReadings uses it to know that
    // the host has looked again.
    int reads = 0;

    // Gives a copy made under the lock, so a test can compare it while the host goes on adding
    // events.
    std::vector<std::string> read()
    {
        std::lock_guard lock(mutex);
        return events;
    }
};

/// A recording player whose sounds are as long as it takes to play them, so that the host gives
/// them that long before it cuts them off, and which tells whether it is playing now.
class LastingPlayer : public tavrix::test::RecordingPlayer
{
public:
    void lasts(std::chrono::milliseconds length)
    {
        takeTime(length);
        m_length = length.count();
    }
    bool playing() const { return m_playing > 0; }

    std::optional<std::string> play(const std::vector<tavrix::Sound>& sounds, const Options& options) override
    {
        ++m_playing;
        const struct Done
        {
            std::atomic<int>& playing;
            ~Done() { --playing; }
        } done{m_playing};
        return RecordingPlayer::play(sounds, options);
    }
    Clock::duration lengthOf(const std::vector<tavrix::Sound>&) override
    {
        return std::chrono::milliseconds(m_length.load());
    }

private:
    std::atomic<long long> m_length = 0;
    std::atomic<int> m_playing = 0;
};

// Keeps no state of its own: what it is told and what it answers lie in the record. Tests can
// therefore change the answers while the host holds the transmitter, and read the events after the
// host is gone.
class RecordedTransmitter : public tavrix::Transmitter
{
public:
    explicit RecordedTransmitter(KeyingRecord& record) : m_record(record) {}
    std::optional<tavrix::KeyFault> key(Clock::duration) override
    {
        std::lock_guard lock(m_record.mutex);
        // Entered before the fault is returned, so an attempt that fails still counts as one.
        m_record.events.push_back("key");
        return m_record.keyFault;
    }
    // The two ways of unkeying get different names, so that a test can tell the normal end of an
    // announcement from the later attempts.
    std::optional<std::string> unkey() override { return unkeyed("unkey"); }
    std::optional<std::string> unkeyAnew() override { return unkeyed("unkey anew"); }
    std::optional<std::string> read(tavrix::StationReading& reading) override
    {
        std::lock_guard lock(m_record.mutex);
        ++m_record.reads;
        // Filled in even when a fault is returned with it, so a test that sets a fault also sets
        // the reading that goes along.
        reading = m_record.reading;
        return m_record.readFault;
    }

private:
    std::optional<std::string> unkeyed(const char* how)
    {
        std::lock_guard lock(m_record.mutex);
        m_record.events.push_back(how);
        // Counts the failures down: with unkeysToFail at 4, four calls return the error and the
        // fifth succeeds and leaves the count at 0.
        if (m_record.unkeysToFail == 0)
            return std::nullopt;
        --m_record.unkeysToFail;
        // Tests compare window titles, notices and dialog results with this exact text.
        return "rigctld at 127.0.0.1:4532 does not answer";
    }

    // A reference, so the record must outlive each transmitter made with it.
    KeyingRecord& m_record;
};

} // namespace

class HostAnnouncementsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theWindowAnswersWhileTheCountStandsStill();
    // Found by its name: the slot with the suffix _data supplies the rows for the test of the same
    // name.
    void commandsStopTheAnnouncementAndUnkey_data();
    void commandsStopTheAnnouncementAndUnkey();
    void eachAnnouncementIsKeyedWithTheStoredSettings();
    void aFileWithoutStationKeysPlaysAsBefore();
    void faultsShowInTheStateDuringTheCycleAndInABoxForATest();
    void theSoundDeviceDialogStoresTheChoiceAndTestsIt();
    void theHostPlaysOnTheChosenDeviceAtTheChosenLevel();
    void morseAtTheOperatorsSpeedIsMadeByTheHost();
    void theCwDialogStoresTheStyleAndTestsIt();
    void everyIdentificationIsLogged();
    void theTrayCountsDownAndWarnsAhead();
    void alignedIdentificationsCountFromTheHour();
    void activityNeedsARigAndIsStored();
    void stationSensingChoosesWhereTransmissionsAreSensed();
    void theRulesDialogChoosesAnAdministration();
    void aDueIdentificationWaitsForABusyChannel();
    void activityIdentifiesAfterTheStationsOwnTransmissions();
    void aTransmitterThatMayBeKeyedIsShownAndUnkeyedAgain();
    void anExceptionInTheMiddleOfAnIdentificationUnkeysAndTheHostGoesOn();
    void theTransmitterDialogsTestKeysAsTheIdentificationsDo();

private:
    std::string folder() const { return m_dir->path().toStdString() + "/"; }
    tavrix::HostWindow& startHost(const std::string& ini)
    {
        std::ofstream(folder() + "tavrix.ini", std::ios::binary) << ini;
        m_host = std::make_unique<tavrix::HostWindow>(
            folder(), m_player,
            [this](const tavrix::TransmitterSettings& s) {
                std::lock_guard lock(m_keying.mutex);
                m_keying.made.push_back(s);
                return std::make_unique<RecordedTransmitter>(m_keying);
            },
            m_clock.reader());
        if (!m_host->startUp())
            qFatal("the host ended during its start-up");
        return *m_host;
    }
    /// `seconds` on the host's clock, and the host woken: the tests move its time by hand.
    void pass(tavrix::HostWindow& host, std::chrono::seconds seconds = 1s)
    {
        m_clock.now += seconds;
        host.wake();
    }
    /// The ten-minute count up to its announcement. With a rig to read, it starts at the first
    /// reading of a clear channel.
    void tickToTheAnnouncement(tavrix::HostWindow& host)
    {
        const std::size_t played = m_player.count();
        pass(host, 600s);
        // A sound that takes no time may have come and gone by the time this looks.
        QTRY_VERIFY_WITH_TIMEOUT(host.isAnnouncing() || m_player.count() > played, kPatience);
    }
    /// Waits until the rig has been read `count` more times.
    void waitForReadings(int count = 2)
    {
        const auto reads = [this] {
            std::lock_guard lock(m_keying.mutex);
            return m_keying.reads;
        };
        const int target = reads() + count;
        QTRY_VERIFY_WITH_TIMEOUT(reads() >= target, kPatience);
    }
    static tavrix::TrayIcon* trayOf(tavrix::HostWindow& host) { return child<tavrix::TrayIcon>(host, "tray"); }

    /// What the rig says from now on.
    void rigSays(bool transmitting, bool busy)
    {
        // Under the lock, so a reading under way gets either the old pair or the new one and not a
        // mixture.
        std::lock_guard lock(m_keying.mutex);
        m_keying.reading = {transmitting, busy};
    }
    // Index 0 is the latest entry; the first identification of a test stands last.
    std::vector<tavrix::IdLogEntry> logged() const
    {
        return tavrix::idlog::readNewestFirst(folder() + "tavrix-id.log");
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedDialogs> m_boxes;
    LastingPlayer m_player;
    tavrix::test::ManualClock m_clock;
    KeyingRecord m_keying;
    // Declared last and so destroyed first: the host holds references to the player and the record
    // above it.
    std::unique_ptr<tavrix::HostWindow> m_host;
};

void HostAnnouncementsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_boxes = std::make_unique<ScriptedDialogs>();
    m_player.clear();
    m_player.lasts(0ms);
    m_player.failWith(std::nullopt);
    m_player.throwWith(std::nullopt);
    std::lock_guard lock(m_keying.mutex);
    m_keying.events.clear();
    m_keying.made.clear();
    m_keying.keyFault.reset();
    m_keying.unkeysToFail = 0;
    m_keying.reading = {};
    m_keying.readFault.reset();
    m_keying.reads = 0;
}

void HostAnnouncementsTest::cleanup()
{
    // The host goes first, while the folder it works in and the scripted dialogs still exist.
    m_host.reset();
    m_boxes.reset();
    m_dir.reset();
}

void HostAnnouncementsTest::theWindowAnswersWhileTheCountStandsStill()
{
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1AB\nTimer=On\n");
    m_player.lasts(10000ms);
    tickToTheAnnouncement(host);
    QTRY_COMPARE_WITH_TIMEOUT(m_player.count(), std::size_t(1), kPatience);

    // The event loop runs: a timer set now fires while the sound still plays, not after it.
    bool fired = false, duringTheSound = false;
    QTimer::singleShot(10, [&] {
        fired = true;
        duringTheSound = m_player.playing();
    });
    QTRY_VERIFY_WITH_TIMEOUT(fired, kPatience);
    QVERIFY2(duringTheSound, "the window waited for the sound");
    QVERIFY(host.isAnnouncing());

    // Ticks that come while the call sign plays do not count.
    const int before = host.schedule().count();
    pass(host);
    pass(host);
    QCOMPARE(host.schedule().count(), before);

    // Of the ticks missed, one counts as soon as the sound ends, as a late tick would.
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), 10000 + kPatience);
    QCOMPARE(host.schedule().count(), 1);
    pass(host);
    QCOMPARE(host.schedule().count(), 2);
}

void HostAnnouncementsTest::commandsStopTheAnnouncementAndUnkey_data()
{
    // One column is enough; the text in it picks the menu action to trigger.
    QTest::addColumn<QString>("command");
    QTest::newRow("Off") << "off";
    QTest::newRow("Reset") << "reset";
    QTest::newRow("a new Test Sound") << "test";
    QTest::newRow("Exit") << "exit";
}

void HostAnnouncementsTest::commandsStopTheAnnouncementAndUnkey()
{
    QFETCH(QString, command);
    tavrix::HostWindow& host =
        startHost("[Settings]\nCallSign=Q1AB\nTimer=On\nPTT_Method=CAT\nRig_Model=2\nRig_Port=127.0.0.1:1\n"
                  "PTT_Lead=0\nPTT_Tail=0\n");
    // Far longer than any wait below: only the command can have cut it by then.
    m_player.lasts(60000ms);
    tickToTheAnnouncement(host);
    QTRY_COMPARE_WITH_TIMEOUT(m_player.count(), std::size_t(1), kPatience);
    QCOMPARE(m_keying.read(), std::vector<std::string>{"key"});

    QAction* action = command == "off"     ? child<QAction>(host, "offAction")
                      : command == "reset" ? child<QAction>(host, "resetAction")
                      : command == "test"  ? child<QAction>(host, "testSoundAction")
                                           : child<QAction>(host, "exitAction");
    QElapsedTimer clock;
    clock.start();
    action->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(m_player.stopped() == 1, kPatience);
    QTRY_VERIFY_WITH_TIMEOUT(m_keying.read().size() >= 2, kPatience);
    QVERIFY2(clock.elapsed() < 2 * kPatience, "the sound went on after the command");
    QCOMPARE(m_keying.read()[1], std::string("unkey"));

    if (command == "off") {
        QVERIFY(!host.schedule().isOn());
        QVERIFY(!host.isAnnouncing());
    } else if (command == "reset") {
        QVERIFY(host.schedule().isOn());
        QCOMPARE(host.schedule().count(), 0);
        QVERIFY(!host.isAnnouncing());
    } else if (command == "test") {
        // The test plays in place of the cut announcement, which counts as given.
        QTRY_COMPARE_WITH_TIMEOUT(m_player.count(), std::size_t(2), kPatience);
        QVERIFY(host.isAnnouncing());
        QCOMPARE(host.schedule().count(), 0);
    } else {
        QVERIFY(tavrix::test::readFile(folder() + "tavrix.ini").find("Timer=On") != std::string::npos);
    }
    // Whatever the command, ending the host leaves nothing keyed.
    m_host.reset();
    const auto events = m_keying.read();
    QCOMPARE(std::count(events.begin(), events.end(), "key"), std::count(events.begin(), events.end(), "unkey"));
    QCOMPARE(events.back(), std::string("unkey"));
}

void HostAnnouncementsTest::eachAnnouncementIsKeyedWithTheStoredSettings()
{
    tavrix::HostWindow& host =
        startHost("[Settings]\nCallSign=Q1AB\nTimer=On\nPTT_Method=CAT\nRig_Model=2\nRig_Port=127.0.0.1:4532\n"
                  "PTT_Lead=20\nPTT_Tail=10\nSound_Device=testcap\nSound_Level=40\n");
    for (int round = 0; round < 2; ++round) {
        tickToTheAnnouncement(host);
        QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    }
    QCOMPARE(m_keying.read(), (std::vector<std::string>{"key", "unkey", "key", "unkey"}));
    // One connection, kept from one announcement to the next.
    QCOMPARE(m_keying.made.size(), std::size_t(1));
    QCOMPARE(m_keying.made[0].rigPort, std::string("127.0.0.1:4532"));
    QCOMPARE(m_keying.made[0].leadMs, 20);
    QCOMPARE(m_player.outputs()[0], (tavrix::SoundOutput{"testcap", 40}));
}

void HostAnnouncementsTest::aFileWithoutStationKeysPlaysAsBefore()
{
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1AB\nTimer=On\n");
    host.testSound();
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    QCOMPARE(m_player.outputs(), std::vector<tavrix::SoundOutput>{tavrix::SoundOutput{}});
    QVERIFY(m_keying.read().empty());
    QVERIFY(m_keying.made.empty());
    QCOMPARE(host.windowTitle(), QStringLiteral("ID in Voice is On"));
}

void HostAnnouncementsTest::faultsShowInTheStateDuringTheCycleAndInABoxForATest()
{
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1AB\nTimer=On\nPTT_Method=RTS\nPTT_Port=/dev/ttyS9\n");
    const std::string missing = "The sound device \"testcap\" does not exist.";
    m_player.failWith(missing);
    m_keying.keyFault = tavrix::KeyFault{"/dev/ttyS9 does not exist", false};

    tickToTheAnnouncement(host);
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    const QString fault = QString::fromStdString(missing) + " Keying failed: /dev/ttyS9 does not exist";
    QCOMPARE(host.windowTitle(), "ID in Voice is On - " + fault);
    QVERIFY(trayOf(host)->icon()->toolTip().endsWith(fault));
    QVERIFY2(m_boxes->shown().isEmpty(), "a box over the operator's work");

    host.testSound();
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].type, Shown::Type::Error);
    QCOMPARE(m_boxes->shown()[0].text, QString::fromStdString(missing));

    // The ID that failed is tried again 30 s on; going out, it clears the report.
    m_player.failWith(std::nullopt);
    m_keying.keyFault.reset();
    pass(host, 29s);
    QCOMPARE(m_player.count(), std::size_t(2));
    pass(host, 1s);
    QTRY_COMPARE_WITH_TIMEOUT(m_player.count(), std::size_t(3), kPatience);
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    QCOMPARE(host.windowTitle(), QStringLiteral("ID in Voice is On"));
    QCOMPARE(trayOf(host)->icon()->toolTip(), QStringLiteral("Left Click-Tavrix, Right Click-Options\nNext ID in 600 s"));
}

void HostAnnouncementsTest::theSoundDeviceDialogStoresTheChoiceAndTestsIt()
{
    tavrix::test::AlsaTestDevice device;
    QVERIFY(device.ready());
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1AB\nTimer=On\n");
    bool tested = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = host.findChild<tavrix::SoundDeviceDialog*>();
        QVERIFY(dialog);
        const auto found = dialog->deviceList->findItems(
            tavrix::SoundDeviceDialog::itemText({device.deviceName(), std::string(device.kDescription)}),
            Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        dialog->deviceList->setCurrentItem(found[0]);
        dialog->levelSlider->setValue(30);
        dialog->testButton->click();
        tested = true;
        dialog->okButton->click();
    });
    child<QAction>(host, "soundDeviceAction")->trigger();
    QVERIFY(tested);
    // The test tone went to the choice shown, before it was stored.
    QCOMPARE(m_player.played(), (std::vector<std::vector<std::string>>{{"<samples>"}}));
    const tavrix::SoundOutput chosen{device.deviceName(), 30};
    QCOMPARE(m_player.outputs()[0], chosen);
    const std::string ini = tavrix::test::readFile(folder() + "tavrix.ini");
    QVERIFY(ini.find("Sound_Device=" + device.deviceName() + "\n") != std::string::npos);
    QVERIFY(ini.find("Sound_Level=30\n") != std::string::npos);

    host.testSound();
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    QCOMPARE(m_player.outputs().back(), chosen);
}

void HostAnnouncementsTest::theHostPlaysOnTheChosenDeviceAtTheChosenLevel()
{
    tavrix::test::AlsaTestDevice device;
    QVERIFY(device.ready());
    // A call sign of one letter whose sound is a steady tone.
    QVERIFY(QDir(m_dir->path()).mkpath("wav_c"));
    constexpr int kRate = 22050;
    std::vector<short> tone(kRate / 2);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<short>(std::lround(20000 * std::sin(2 * M_PI * 700 * double(i) / kRate)));
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open((folder() + "wav_c/EC.wav").c_str(), SFM_WRITE, &info);
    QVERIFY(file);
    sf_writef_short(file, tone.data(), static_cast<sf_count_t>(tone.size()));
    sf_close(file);

    tavrix::AlsaPlayer player(folder() + "alert.wav");
    std::ofstream(folder() + "tavrix.ini") << "[Settings]\nCallSign=E\nSound_Type=CC\nSound_Device="
                                           << device.deviceName() << "\nSound_Level=50\n";
    tavrix::HostWindow host(folder(), player);
    QVERIFY(host.startUp());
    host.testSound();
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    QVERIFY(host.stationFault().isEmpty());
    const auto played = device.readPlayed();
    QVERIFY(played);
    QCOMPARE(played->rate, kRate);
    QCOMPARE(played->samples.size(), tone.size());
    for (std::size_t i = 0; i < tone.size(); i += 97)
        QCOMPARE(played->samples[i], static_cast<short>(tone[i] * 50 / 100));
}

void HostAnnouncementsTest::morseAtTheOperatorsSpeedIsMadeByTheHost()
{
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1AB\nSound_Type=CC\nCW_WPM=12\nCW_Pitch=600\n");
    host.testSound();
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    QCOMPARE(m_player.played(), (std::vector<std::vector<std::string>>{{"<samples>"}}));
    // Voice still plays the recorded letters.
    host.chooseVoice();
    host.testSound();
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    QCOMPARE(m_player.played()[1].size(), std::size_t(4));
}

void HostAnnouncementsTest::theCwDialogStoresTheStyleAndTestsIt()
{
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1AB\nSound_Type=CC\nSound_Level=70\n");
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = host.findChild<tavrix::CwDialog*>();
        QVERIFY(dialog);
        dialog->ownMorseBox->click();
        dialog->speedSpin->setValue(12);
        dialog->testButton->click();
        shown = true;
        dialog->okButton->click();
    });
    child<QAction>(host, "cwStyleAction")->trigger();
    QVERIFY(shown);
    // The test played the host's own Morse on the station's output.
    QCOMPARE(m_player.played(), (std::vector<std::vector<std::string>>{{"<samples>"}}));
    QCOMPARE(m_player.outputs()[0].level, 70);
    const std::string ini = tavrix::test::readFile(folder() + "tavrix.ini");
    QVERIFY(ini.find("CW_WPM=12\n") != std::string::npos);
    host.testSound();
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    QCOMPARE(m_player.played()[1], std::vector<std::string>{"<samples>"});
}

void HostAnnouncementsTest::everyIdentificationIsLogged()
{
    tavrix::HostWindow& host =
        startHost("[Settings]\nCallSign=Q1AB\nTimer=On\nSound_Type=CC\nPTT_Method=CAT\nRig_Model=2\n"
                  "Rig_Port=127.0.0.1:1\nPTT_Lead=0\nPTT_Tail=0\n");
    const std::time_t before = std::time(nullptr);
    host.testSound();
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    m_keying.keyFault = tavrix::KeyFault{"rigctld at 127.0.0.1:1: connection refused", false};
    tickToTheAnnouncement(host);
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    // One cut short by Off had keyed the transmitter: its line says it was stopped.
    m_keying.keyFault.reset();
    m_player.lasts(60000ms);
    tickToTheAnnouncement(host);
    QTRY_COMPARE_WITH_TIMEOUT(m_player.count(), std::size_t(3), kPatience);
    child<QAction>(host, "offAction")->trigger();

    // The lines are written away from the window's thread.
    QTRY_COMPARE_WITH_TIMEOUT(logged().size(), std::size_t(3), kPatience);
    const auto entries = logged();
    QCOMPARE(entries[2].reason, std::string("test"));
    QCOMPARE(entries[2].keying, std::string("keyed"));
    QCOMPARE(entries[2].sound, std::string("CW"));
    QCOMPARE(entries[2].callSign, std::string("Q1AB"));
    QCOMPARE(entries[2].channel, std::string("clear"));
    QCOMPARE(entries[2].outcome, std::string("played"));
    QVERIFY(entries[2].time >= before && entries[2].time <= std::time(nullptr));
    QCOMPARE(entries[1].reason, std::string("interval"));
    QCOMPARE(entries[1].keying, std::string("failed: rigctld at 127.0.0.1:1: connection refused"));
    QCOMPARE(entries[1].outcome, std::string("played"));
    QCOMPARE(entries[0].keying, std::string("keyed"));
    QCOMPARE(entries[0].outcome, std::string("stopped"));
    QVERIFY(tavrix::test::readFile(folder() + "tavrix-id.log").starts_with("time,call sign,sound,reason,keying,channel,outcome\n"));

    // A tick missed during a test that completes a one-second beacon starts the next
    // identification as the test ends: each is logged as what it was.
    m_host.reset();
    std::filesystem::remove(folder() + "tavrix-id.log");
    m_player.clear();
    m_player.lasts(200ms);
    tavrix::HostWindow& beacon = startHost("[Settings]\nCallSign=Q1AB\nTimer=On\nBeacon=On\nBeacon-Time=1\n");
    beacon.testSound();
    pass(beacon); // while the test plays
    QTRY_COMPARE_WITH_TIMEOUT(m_player.count(), std::size_t(2), kPatience);
    QTRY_VERIFY_WITH_TIMEOUT(!beacon.isAnnouncing(), kPatience);
    QTRY_COMPARE_WITH_TIMEOUT(logged().size(), std::size_t(2), kPatience);
    QCOMPARE(logged()[1].reason, std::string("test"));
    QCOMPARE(logged()[0].reason, std::string("interval"));
}

void HostAnnouncementsTest::theTrayCountsDownAndWarnsAhead()
{
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1AB\nTimer=On\nBeacon=On\nBeacon-Time=20\nID_Warning=5\n");
    QStringList notices;
    connect(trayOf(host), &tavrix::TrayIcon::notified, this, [&](const QString& text) { notices << text; });
    QVERIFY(trayOf(host)->icon()->toolTip().endsWith("Next ID in 20 s"));
    // Second by second, so that each count is seen: 14 of 20 leave 6, one more than the warning
    // time.
    for (int i = 0; i < 14; ++i)
        pass(host);
    QVERIFY(trayOf(host)->icon()->toolTip().endsWith("Next ID in 6 s"));
    QVERIFY(notices.isEmpty());
    pass(host);
    // At 5 s left the warning comes, once; the later ticks add no other.
    QCOMPARE(notices, QStringList{"Identifying in 5 seconds"});
    for (int i = 0; i < 5; ++i)
        pass(host);
    QVERIFY(host.isAnnouncing());
    QCOMPARE(notices.size(), 1);
    host.turnOff();
    // With the ID off the second line of the tooltip is gone, so no stale countdown stays behind.
    QCOMPARE(trayOf(host)->icon()->toolTip(), QStringLiteral("Left Click-Tavrix, Right Click-Options"));
}

void HostAnnouncementsTest::alignedIdentificationsCountFromTheHour()
{
    auto intoInterval = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // Seconds since the last full ten minutes of local time: at 10:47:05 it is 47 * 60 + 5 =
        // 2825, which leaves 425.
        return (local.tm_min * 60 + local.tm_sec) % 600;
    };
    // Read from the system clock before the host starts. The hand-moved clock has no part in this,
    // as the alignment follows the time of day.
    const int expected = intoInterval();
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1AB\nTimer=On\nID_Align=On\n");
    // The count goes on from the time past the last ten minutes of the clock (a second may
    // have passed meanwhile).
    QVERIFY2(std::abs(host.schedule().count() - expected) <= 1 || host.schedule().count() == 599,
             qPrintable(QString::number(host.schedule().count())));
    // Without the key, every start counts from 0 as before.
    m_host.reset();
    tavrix::HostWindow& plain = startHost("[Settings]\nCallSign=Q1AB\nTimer=On\n");
    // The same start without ID_Align, to show that the alignment comes from the key and not from
    // the start itself.
    QCOMPARE(plain.schedule().count(), 0);
}

// Written out because the tests run under the suite's own application class, which has to exist
// before any window is made. The result is the number of failed tests, so 0 means success.
int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    tavrix::ui::setApplicationTitle(QStringLiteral("Tavrix"));
    HostAnnouncementsTest test;
    return QTest::qExec(&test, argc, argv);
}


void HostAnnouncementsTest::activityNeedsARigAndIsStored()
{
    // A stored choice of Activity without a rig to read identifies at every interval, as before.
    tavrix::HostWindow& bare = startHost("[Settings]\nCallSign=Q1AB\nTimer=On\nID_Mode=Activity\nPTT_Method=RTS\n"
                                         "PTT_Port=/dev/ttyUSB0\n");
    QVERIFY(!child<QAction>(bare, "activityAction")->isEnabled());
    QVERIFY(!child<QAction>(bare, "activityAction")->isChecked());
    QVERIFY2(child<QAction>(bare, "activityAction")->text().contains(QStringLiteral("Station Sensing")), qPrintable(child<QAction>(bare, "activityAction")->text()));
    tickToTheAnnouncement(bare);
    QTRY_VERIFY_WITH_TIMEOUT(!bare.isAnnouncing(), kPatience);
    m_host.reset();
    m_player.clear();
    {
        std::lock_guard lock(m_keying.mutex);
        m_keying.events.clear();
    }

    // With a rig (keyed by VOX, read by CAT) it can be chosen, and the choice is stored at once.
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1AB\nTimer=On\nRig_Model=2\nRig_Port=127.0.0.1:1\n");
    QVERIFY(child<QAction>(host, "activityAction")->isEnabled());
    QVERIFY(!child<QAction>(host, "activityAction")->isChecked());
    child<QAction>(host, "activityAction")->trigger();
    QVERIFY(child<QAction>(host, "activityAction")->isChecked());
    QVERIFY(tavrix::test::readFile(folder() + "tavrix.ini").find("ID_Mode=Activity") != std::string::npos);
    // Idle: the ten minutes run out and nothing is said, while the rig is read on.
    for (int i = 0; i < 700; ++i)
        pass(host);
    waitForReadings();
    QVERIFY(!host.isAnnouncing());
    QCOMPARE(m_player.count(), std::size_t(0));
    QVERIFY(trayOf(host)->icon()->toolTip().contains(QStringLiteral("idle")));
    QVERIFY2(m_keying.read().empty(), "a VOX station is never keyed");
}

void HostAnnouncementsTest::stationSensingChoosesWhereTransmissionsAreSensed()
{
    // No rig: Activity mode cannot be had until something tells the transmissions.
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1AB\nTimer=On\n");
    auto* activity = child<QAction>(host, "activityAction");
    QVERIFY(!activity->isEnabled());
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = host.findChild<tavrix::StationSensingDialog*>();
        QVERIFY(dialog);
        shown = true;
        auto* source = child<QComboBox>(*dialog, "transmitSourceCombo");
        source->setCurrentIndex(source->findText(QStringLiteral("Serial line")));
        auto* port = child<QLineEdit>(*dialog, "transmitPortEdit");
        port->setText(QStringLiteral("/dev/tavrix-no-such-port"));
        child<QPushButton>(*dialog, "okButton")->click();
    });
    child<QAction>(host, "sensingAction")->trigger();
    QVERIFY(shown);
    QVERIFY(activity->isEnabled());
    const std::string ini = tavrix::test::readFile(folder() + "tavrix.ini");
    QVERIFY(ini.find("TX_Sense=Line\n") != std::string::npos);
    QVERIFY(ini.find("TX_Port=/dev/tavrix-no-such-port\n") != std::string::npos);
    // The ID is on: the host watches the line, and says why it cannot.
    QTRY_VERIFY_WITH_TIMEOUT(host.windowTitle().contains(QStringLiteral(
                                 "Sensing transmissions failed: /dev/tavrix-no-such-port does not exist")),
                             kPatience);
}

void HostAnnouncementsTest::theRulesDialogChoosesAnAdministration()
{
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1AB\nTimer=On\nID_Mode=Activity\nPTT_Method=CAT\n"
                                         "Rig_Model=2\nRig_Port=127.0.0.1:1\nPTT_Lead=0\nPTT_Tail=0\n");
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = host.findChild<tavrix::RulesDialog*>();
        QVERIFY(dialog);
        shown = true;
        QVERIFY2(!dialog->okButton->isEnabled(), "nothing stored, nothing chosen yet");
        child<QRadioButton>(*dialog, "DE")->click();
        dialog->okButton->click();
    });
    child<QAction>(host, "rulesAction")->trigger();
    QVERIFY(shown);
    const std::string ini = tavrix::test::readFile(folder() + "tavrix.ini");
    QVERIFY(ini.find("ID_Rules=DE\nID_Interval=600\nID_At_Start=On\nCW_Warn_WPM=0\n") != std::string::npos);
    QVERIFY2(child<QAction>(host, "tenMinutesAction")->isChecked(), "the Interval menu stays as it was");

    // The first over of a communication gets its ID right after it.
    rigSays(true, false);
    waitForReadings();
    pass(host, 5s);
    QCOMPARE(m_player.count(), std::size_t(0));
    rigSays(false, false);
    QTRY_COMPARE_WITH_TIMEOUT(m_player.count(), std::size_t(1), kPatience);
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    QTRY_COMPARE_WITH_TIMEOUT(logged().size(), std::size_t(1), kPatience);
    QCOMPARE(logged().at(0).reason, std::string("start"));
}

void HostAnnouncementsTest::aDueIdentificationWaitsForABusyChannel()
{
    tavrix::HostWindow& host =
        startHost("[Settings]\nCallSign=Q1AB\nTimer=On\nRig_Model=2\nRig_Port=127.0.0.1:1\nPolite_Wait=30\n");
    rigSays(false, true);
    waitForReadings();
    pass(host, 600s);
    waitForReadings();
    QVERIFY2(!host.isAnnouncing() && m_player.count() == 0, "identified over a busy channel");
    QVERIFY(trayOf(host)->icon()->toolTip().contains(QStringLiteral("clear channel")));
    // The next interval counts from when this one fell due, however long the channel stays busy.
    QCOMPARE(host.schedule().count(), 0);
    pass(host);
    rigSays(false, false);
    QTRY_COMPARE_WITH_TIMEOUT(m_player.count(), std::size_t(1), kPatience);
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    QCOMPARE(host.schedule().count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(logged().size(), std::size_t(1), kPatience);
    const auto entries = logged();
    QCOMPARE(entries[0].reason, std::string("interval"));
    QCOMPARE(entries[0].channel, std::string("waited 1s"));

    // A rig that cannot be read holds nothing back, and says why in the title.
    {
        std::lock_guard lock(m_keying.mutex);
        m_keying.reading = {};
        m_keying.readFault = "rigctld at 127.0.0.1:1: connection refused";
    }
    waitForReadings();
    pass(host, 599s);
    QTRY_COMPARE_WITH_TIMEOUT(m_player.count(), std::size_t(2), kPatience);
    QTRY_VERIFY_WITH_TIMEOUT(
        host.windowTitle().contains(QStringLiteral("Reading the rig failed: rigctld at 127.0.0.1:1")),
        kPatience);
}

void HostAnnouncementsTest::activityIdentifiesAfterTheStationsOwnTransmissions()
{
    // A twenty-second interval whose ID may come five seconds early; a warning three ahead.
    tavrix::HostWindow& host =
        startHost("[Settings]\nCallSign=Q1AB\nTimer=On\nBeacon=On\nBeacon-Time=20\nID_Mode=Activity\n"
                  "PTT_Method=CAT\nRig_Model=2\nRig_Port=127.0.0.1:1\nPTT_Lead=0\nPTT_Tail=0\nQuiet_Time=10\n"
                  "ID_Early=5\nID_Warning=3\n");
    QVERIFY(child<QAction>(host, "activityAction")->isChecked());
    QStringList notices;
    connect(trayOf(host), &tavrix::TrayIcon::notified, this, [&](const QString& text) { notices << text; });
    const auto tooltip = [&] { return trayOf(host)->icon()->toolTip().section(QLatin1Char('\n'), 1); };
    QCOMPARE(tooltip(), QStringLiteral("Next ID: idle, until the station transmits"));
    // The operator talks through the interval: the countdown runs to the early time, the
    // warning comes ahead of it, then the ID waits, overdue, for the transmission's end.
    rigSays(true, false);
    waitForReadings();
    QCOMPARE(tooltip(), QStringLiteral("Next ID in 15 s"));
    pass(host, 12s);
    QCOMPARE(notices, QStringList{QStringLiteral("Identifying in 3 seconds")});
    pass(host, 3s);
    QCOMPARE(tooltip(), QStringLiteral("ID waiting for the end of this transmission"));
    waitForReadings();
    QCOMPARE(m_player.count(), std::size_t(0)); // never over the operator
    pass(host, 5s);
    waitForReadings();
    QCOMPARE(notices.last(), QStringLiteral("Identification overdue"));
    QCOMPARE(m_player.count(), std::size_t(0));
    rigSays(false, false);
    QTRY_COMPARE_WITH_TIMEOUT(m_player.count(), std::size_t(1), kPatience);
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    // Nothing sent since: no more IDs.
    for (int i = 0; i < 60; ++i)
        pass(host);
    waitForReadings();
    QCOMPARE(m_player.count(), std::size_t(1));
    QTRY_COMPARE_WITH_TIMEOUT(logged().size(), std::size_t(1), kPatience);
    QCOMPARE(logged().at(0).reason, std::string("interval"));
    QCOMPARE(notices.count(QStringLiteral("Identification overdue")), 1);
    m_host.reset();

    // Ten minutes' interval: one short transmission, then quiet. One closing ID after the quiet
    // time, then none.
    tavrix::HostWindow& again = startHost("[Settings]\nCallSign=Q1AB\nTimer=On\nID_Mode=Activity\nPTT_Method=CAT\n"
                                          "Rig_Model=2\nRig_Port=127.0.0.1:1\nPTT_Lead=0\nPTT_Tail=0\nQuiet_Time=10\n");
    rigSays(true, false);
    waitForReadings();
    pass(again, 1s);
    rigSays(false, false);
    waitForReadings();
    pass(again, 9s);
    waitForReadings();
    QVERIFY2(m_player.count() == 1, "the closing ID came before the quiet time");
    pass(again, 1s);
    QTRY_COMPARE_WITH_TIMEOUT(m_player.count(), std::size_t(2), kPatience);
    QTRY_VERIFY_WITH_TIMEOUT(!again.isAnnouncing(), kPatience);
    for (int i = 0; i < 700; i += 10)
        pass(again, 10s);
    waitForReadings();
    QCOMPARE(m_player.count(), std::size_t(2));
    QTRY_COMPARE_WITH_TIMEOUT(logged().size(), std::size_t(2), kPatience);
    const auto entries = logged();
    QCOMPARE(entries[0].reason, std::string("closing"));
    QCOMPARE(entries[0].keying, std::string("keyed"));
    // Keyed for its own IDs only; what the operator keyed is not the host's to undo.
    QCOMPARE(m_keying.read(), (std::vector<std::string>{"key", "unkey", "key", "unkey"}));
}

void HostAnnouncementsTest::aTransmitterThatMayBeKeyedIsShownAndUnkeyedAgain()
{
    tavrix::HostWindow& host =
        startHost("[Settings]\nCallSign=Q1AB\nTimer=On\nPTT_Method=CAT\nRig_Model=2\nRig_Port=127.0.0.1:4532\n"
                  "PTT_Lead=0\nPTT_Tail=0\n");
    QStringList notices;
    connect(trayOf(host), &tavrix::TrayIcon::notified, this, [&](const QString& text) { notices << text; });
    {
        // The unkey and the retries 0.2, 0.5 and 1 s after it get no answer; the next gets through.
        std::lock_guard lock(m_keying.mutex);
        m_keying.unkeysToFail = 4;
    }
    tickToTheAnnouncement(host);
    const QString mayBeKeyed = QStringLiteral("Transmitter may be keyed: rigctld at 127.0.0.1:4532 does not answer");
    QTRY_VERIFY_WITH_TIMEOUT(host.windowTitle().contains(mayBeKeyed), kPatience);
    QVERIFY(trayOf(host)->icon()->toolTip().contains(mayBeKeyed));
    QCOMPARE(notices, QStringList{mayBeKeyed});

    // Nothing keys it meanwhile: the sound goes out alone, and its line says why.
    host.testSound();
    QTRY_COMPARE_WITH_TIMEOUT(m_player.count(), std::size_t(2), kPatience);
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    QVERIFY(host.windowTitle().contains(mayBeKeyed));
    QTRY_COMPARE_WITH_TIMEOUT(logged().size(), std::size_t(2), kPatience);
    QVERIFY2(logged()[0].keying.starts_with("failed: not keyed, as the transmitter may still be keyed"),
             logged()[0].keying.c_str());

    QTRY_VERIFY_WITH_TIMEOUT(!host.windowTitle().contains(mayBeKeyed), kPatience);
    QVERIFY(!trayOf(host)->icon()->toolTip().contains(mayBeKeyed));
    QCOMPARE(m_keying.read(),
             (std::vector<std::string>{"key", "unkey", "unkey anew", "unkey anew", "unkey anew", "unkey anew"}));
    QCOMPARE(notices.size(), 1);

    // Unkeyed for certain, it is keyed again.
    host.testSound();
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    QCOMPARE(m_keying.read().back(), std::string("unkey"));
    QCOMPARE(m_keying.read().at(m_keying.read().size() - 2), std::string("key"));
}

void HostAnnouncementsTest::anExceptionInTheMiddleOfAnIdentificationUnkeysAndTheHostGoesOn()
{
    tavrix::HostWindow& host =
        startHost("[Settings]\nCallSign=Q1AB\nTimer=On\nPTT_Method=CAT\nRig_Model=2\nRig_Port=127.0.0.1:4532\n"
                  "PTT_Lead=0\nPTT_Tail=0\n");
    m_player.throwWith("std::bad_alloc");
    tickToTheAnnouncement(host);
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    QCOMPARE(m_keying.read(), (std::vector<std::string>{"key", "unkey"}));
    QCOMPARE(host.windowTitle(), QStringLiteral("ID in Voice is On - The announcement failed: std::bad_alloc"));
    QTRY_COMPARE_WITH_TIMEOUT(logged().size(), std::size_t(1), kPatience);
    QCOMPARE(logged()[0].outcome, std::string("failed: The announcement failed: std::bad_alloc"));

    m_player.throwWith(std::nullopt);
    host.testSound();
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    QCOMPARE(m_keying.read().size(), std::size_t(4));
    QCOMPARE(host.windowTitle(), QStringLiteral("ID in Voice is On"));
}

void HostAnnouncementsTest::theTransmitterDialogsTestKeysAsTheIdentificationsDo()
{
    tavrix::HostWindow& host =
        startHost("[Settings]\nCallSign=Q1AB\nTimer=On\nPTT_Method=CAT\nRig_Model=2\nRig_Port=127.0.0.1:4532\n"
                  "PTT_Lead=0\nPTT_Tail=0\n");
    QStringList results;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = host.findChild<tavrix::TransmitterDialog*>();
        QVERIFY(dialog);
        shown = true;
        const auto test = [&] {
            dialog->testButton->click();
            QTRY_VERIFY_WITH_TIMEOUT(dialog->testButton->isEnabled(), kPatience);
            results << dialog->testResultLabel->text();
        };
        test();
        // An unkey that does not get through leaves the transmitter maybe keyed: the next test
        // keys nothing until it is unkeyed again.
        {
            std::lock_guard lock(m_keying.mutex);
            m_keying.unkeysToFail = 1000;
        }
        test();
        test();
        {
            std::lock_guard lock(m_keying.mutex);
            m_keying.unkeysToFail = 0;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!host.windowTitle().startsWith(QStringLiteral("Transmitter may be keyed")),
                                 kPatience);
        test();
        dialog->cancelButton->click();
    });
    child<QAction>(host, "transmitterAction")->trigger();
    QVERIFY(shown);
    const QString noAnswer = QStringLiteral("rigctld at 127.0.0.1:4532 does not answer");
    QCOMPARE(results, (QStringList{QStringLiteral("Keyed for one second."), noAnswer,
                                   QStringLiteral("not keyed, as the transmitter may still be keyed: ") + noAnswer,
                                   QStringLiteral("Keyed for one second.")}));
    const auto events = m_keying.read();
    QCOMPARE(std::count(events.begin(), events.end(), "key"), 3);
    QCOMPARE(events.back(), std::string("unkey"));
}

#include "HostAnnouncementsTest.moc"
