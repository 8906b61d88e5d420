// SPDX-License-Identifier: GPL-3.0-or-later
// The host's main window on Qt's offscreen platform: start-up against prepared settings files,
// the commands, the close, and what the announcements play.
#include "BeaconTimeDialog.h"
#include "CallSignLabel.h"
#include "HostWindow.h"
#include "core/SettingsFile.h"
#include "suite/Application.h"
#include "suite/ApplicationTitle.h"
#include "tests/support/Children.h"
#include "tests/support/Files.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RecordingPlayer.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <memory>
#include <sstream>

using tavrix::test::child;
using tavrix::test::ScriptedDialogs;
using Shown = ScriptedDialogs::Shown;
using namespace std::chrono_literals;

namespace {

// How long a test waits for what it expects, in milliseconds: room for the sanitisers on two
// busy cores.
constexpr int kPatience = 10000;

QAction* action(const tavrix::HostWindow& host, const char* name)
{
    return child<QAction>(host, name);
}

QString shownCallSign(const tavrix::HostWindow& host)
{
    return child<tavrix::CallSignLabel>(host, "callSignLabel")->text();
}

QProgressBar* progressBar(const tavrix::HostWindow& host)
{
    return child<QProgressBar>(host, "progressBar");
}

bool wakeTimerActive(const tavrix::HostWindow& host)
{
    return child<QTimer>(host, "wakeTimer")->isActive();
}

/// The beacon time box; it exists once User Define has opened it.
tavrix::BeaconTimeDialog* beaconDialog(const tavrix::HostWindow& host)
{
    return child<tavrix::BeaconTimeDialog>(host, "beaconTimeDialog");
}

} // namespace

class HostWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartAsksForTheCallSign();
    void firstStartTakesDesignators();
    void invalidCallSignsComeBackUntilOneFits();
    void firstStartCanBeAbandoned_data();
    void firstStartCanBeAbandoned();
    void storedSettingsShapeTheStart_data();
    void storedSettingsShapeTheStart();
    void badStyleTextStopsTheStartUpHalfway();
    void refusedFirstWriteIsShownAndTheHostRuns();
    void closeStoresTheChoices();
    void announcementsPlayTheLettersInOrder();
    void testSoundLeavesTheCountAlone();
    void negativeBeaconTimeCountsAsTheDefault();
    void beaconDialogProposesStoresAndRestarts();
    void beaconDialogRejectsAnEmptyFieldAndZero();
    void menuCommandsDriveTheCycle();
    void theWakeTimerCountsOneASecond();

private:
    std::string folder() const { return m_dir->path().toStdString() + "/"; }
    std::string iniPath() const { return folder() + "tavrix.ini"; }
    void writeIni(const std::string& content) { tavrix::test::writeFile(iniPath(), content); }
    std::string readIni() const { return tavrix::test::readFile(iniPath()); }
    tavrix::HostWindow& makeHost(const std::string& ini)
    {
        if (!ini.empty())
            writeIni(ini);
        m_host = std::make_unique<tavrix::HostWindow>(folder(), m_player, nullptr, m_clock.reader());
        return *m_host;
    }
    /// `seconds` go by on the host's clock and the host wakes once: it counts them all.
    void pass(std::chrono::seconds seconds)
    {
        m_clock.now += seconds;
        m_host->wake();
    }
    /// `n` seconds, each with its own wake.
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            pass(1s);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedDialogs> m_boxes;
    tavrix::test::RecordingPlayer m_player;
    tavrix::test::ManualClock m_clock;
    std::unique_ptr<tavrix::HostWindow> m_host;
};

void HostWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_boxes = std::make_unique<ScriptedDialogs>();
    m_player.clear();
    m_clock = {};
}

void HostWindowTest::cleanup()
{
    m_host.reset();
    m_boxes.reset();
    m_dir.reset();
}

void HostWindowTest::firstStartAsksForTheCallSign()
{
    tavrix::HostWindow& host = makeHost("");
    m_boxes->type(QStringLiteral("q1xy"));
    QVERIFY(host.startUp());

    QCOMPARE(m_boxes->shown().size(), 2);
    const Shown& welcome = m_boxes->shown()[0];
    QCOMPARE(welcome.type, Shown::Type::Message);
    QCOMPARE(welcome.buttons, tavrix::ui::MessageButtons::OkCancel);
    const Shown& input = m_boxes->shown()[1];
    QCOMPARE(input.type, Shown::Type::Input);
    QCOMPARE(input.title, QStringLiteral("Callsign Input Box"));
    QCOMPARE(input.text, QStringLiteral("Please Enter Your Callsign"));
    QCOMPARE(input.defaultText, QString());

    QCOMPARE(readIni(), std::string("[Settings]\nCallSign=Q1XY\n"));
    QCOMPARE(shownCallSign(host), QStringLiteral("Q1XY"));
    QCOMPARE(host.windowTitle(), QStringLiteral("ID is Off"));
    QVERIFY(action(host, "tenMinutesAction")->isChecked());
    QVERIFY(action(host, "voiceAction")->isChecked());
    QVERIFY(action(host, "offAction")->isChecked());
    QCOMPARE(host.pos(), QPoint(100, 100));
}

void HostWindowTest::firstStartTakesDesignators()
{
    tavrix::HostWindow& host = makeHost("");
    m_boxes->type(QStringLiteral("q1xy"));
    m_boxes->typeDesignators(QStringLiteral("dl"), QStringLiteral("/p"));
    QVERIFY(host.startUp());
    QCOMPARE(readIni(), std::string("[Settings]\nCallSign=Q1XY\nID_Prefix=DL/\nID_Suffix=/P\n"));
    QCOMPARE(shownCallSign(host), QStringLiteral("DL/Q1XY/P"));
    QCOMPARE(host.callSign(), std::string("Q1XY"));
}

void HostWindowTest::invalidCallSignsComeBackUntilOneFits()
{
    tavrix::HostWindow& host = makeHost("");
    for (const char* entry : {"Q1", "DL60RRDXA12", "ABCD", "dl60rrdxa"})
        m_boxes->type(QString::fromLatin1(entry));
    QVERIFY(host.startUp());
    const QList<Shown>& shown = m_boxes->shown();
    QCOMPARE(shown.size(), 5);
    const char* defaults[] = {"Q1", "DL60RRDXA12", "ABCD"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(shown[2 + i].title, QStringLiteral("Callsign Not Valid."));
        QCOMPARE(shown[2 + i].defaultText, QString::fromLatin1(defaults[i]));
    }
    QCOMPARE(host.callSign(), std::string("DL60RRDXA"));
    QCOMPARE(shownCallSign(host), QStringLiteral("DL60RRDXA"));
}

void HostWindowTest::firstStartCanBeAbandoned_data()
{
    // What the operator does at each box after the welcome: a text typed and OK, or Cancel.
    QTest::addColumn<bool>("cancelWelcome");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("boxes");
    QTest::newRow("Cancel on the welcome") << true << QStringList{} << 1;
    QTest::newRow("nothing entered") << false << QStringList{""} << 3;
    QTest::newRow("Cancel on the call-sign box") << false << QStringList{"<Cancel>"} << 2;
    QTest::newRow("Cancel once told it is not valid") << false << QStringList{"Q1", "<Cancel>"} << 3;
}

void HostWindowTest::firstStartCanBeAbandoned()
{
    QFETCH(bool, cancelWelcome);
    QFETCH(QStringList, entries);
    QFETCH(int, boxes);
    tavrix::HostWindow& host = makeHost("");
    if (cancelWelcome)
        m_boxes->answer(tavrix::ui::Answer::Cancel);
    for (const QString& entry : entries) {
        if (entry == QLatin1String("<Cancel>"))
            m_boxes->cancelInput();
        else
            m_boxes->type(entry);
    }
    // Further boxes would be cancelled too: a start-up that asked again for ever fails here
    // by asking more often than the row says.
    QVERIFY(!host.startUp());
    QCOMPARE(m_boxes->shown().size(), boxes);
    if (entries == QStringList{""}) {
        QCOMPARE(m_boxes->shown().last().kind, tavrix::ui::MessageKind::Warning);
        QCOMPARE(m_boxes->shown().last().text, QStringLiteral("No Callsign Entered Tavrix Will Now Exit."));
    }
    QVERIFY(!QFile::exists(QString::fromStdString(iniPath())));
}

void HostWindowTest::storedSettingsShapeTheStart_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("label");
    QTest::newRow("beacon in CW") << "Timer=On\nBeacon=On\nSound_Type=CC\n" << "Beacon in CW is On" << "cwAction" << "Q1ABC";
    QTest::newRow("switch words are exact") << "Timer=on\nBeacon=On\n" << "ID is Off" << "voiceAction" << "Q1ABC";
    QTest::newRow("file without a wave file") << "Timer=On\nSound_Type=CF\n" << "Play Wave File is On" << "fileAction"
                                              << "Q1ABC";
    QTest::newRow("unknown sound type") << "Timer=On\nBeacon=Off\nSound_Type=cc\n" << "ID in Voice is On"
                                        << "voiceAction" << "Q1ABC";
    QTest::newRow("call sign as stored") << "CallSign=q1abcdefg\n" << "ID is Off" << "voiceAction" << "q1abcdefg";
}

void HostWindowTest::storedSettingsShapeTheStart()
{
    QFETCH(QString, ini);
    QFETCH(QString, title);
    QFETCH(QString, checked);
    QFETCH(QString, label);
    tavrix::HostWindow& host =
        makeHost("[Settings]\n" + ini.toStdString() + (ini.contains("CallSign") ? "" : "CallSign=Q1ABC\n"));
    QVERIFY(host.startUp());
    QCOMPARE(host.windowTitle(), title);
    QVERIFY(action(host, qPrintable(checked))->isChecked());
    QCOMPARE(shownCallSign(host), label);
    QVERIFY(m_boxes->shown().isEmpty());
    const bool on = title != "ID is Off";
    QCOMPARE(host.schedule().isOn(), on);
    QCOMPARE(wakeTimerActive(host), on);
    if (on)
        QCOMPARE(host.schedule().interval() == tavrix::Interval::UserDefined,
                 title.startsWith("Beacon") || title == "Wave File Beacon");
}

void HostWindowTest::badStyleTextStopsTheStartUpHalfway()
{
    tavrix::HostWindow& host =
        makeHost("[Settings]\nCallSign=Q1ABC\nTimer=On\nSound_Type=CC\nIDTop=50\nIDLeft=-4\nFont_Style=[Bold]\n"
                 "WavFile=/x.wav\n");
    QVERIFY(host.startUp());
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].type, Shown::Type::Error);
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("Tavrix"));
    QCOMPARE(m_boxes->shown()[0].text,
             QStringLiteral("StringToSet: 'Bold' is not a valid literal for the set type."));
    // Set before the failing step: the ID, its interval, the position. Not after it.
    QVERIFY(host.schedule().isOn() && host.schedule().interval() == tavrix::Interval::TenMinutes);
    QVERIFY(wakeTimerActive(host));
    QCOMPARE(host.pos(), QPoint(-4, 50));
    QVERIFY(action(host, "voiceAction")->isChecked());
    QCOMPARE(shownCallSign(host), QString());
    QCOMPARE(host.callSign(), std::string("Q1ABC")); // announcements still have it
}

void HostWindowTest::refusedFirstWriteIsShownAndTheHostRuns()
{
    const std::string missing = folder() + "missing/";
    tavrix::test::RecordingPlayer player;
    tavrix::HostWindow host(missing, player);
    m_boxes->type(QStringLiteral("Q1XY"));
    QVERIFY(host.startUp());
    QCOMPARE(m_boxes->shown().last().type, Shown::Type::Error);
    QCOMPARE(m_boxes->shown().last().text, QString::fromStdString("Unable to write to " + missing + "tavrix.ini."));
    QCOMPARE(host.windowTitle(), QStringLiteral("Tavrix"));
}

void HostWindowTest::closeStoresTheChoices()
{
    tavrix::HostWindow& host = makeHost("; mine\n[Settings]\nCallSign=Q1ABC\nBeacon-Time=30\n");
    QVERIFY(host.startUp());
    host.turnOn();
    host.chooseCw();
    host.move(120, 140);
    host.close();
    QCOMPARE(readIni(), std::string("; mine\n[Settings]\nCallSign=Q1ABC\nBeacon-Time=30\nIDTop=140\nIDLeft=120\n"
                                    "Sound_Type=CC\nTimer=On\nBeacon=Off\n"));
}

void HostWindowTest::announcementsPlayTheLettersInOrder()
{
    QDir(m_dir->path()).mkpath("wav_v");
    for (const char* name : {"QV.wav", "1V.wav", "XV.wav"})
        std::ofstream(folder() + "wav_v/" + name) << "RIFF";
    // Stored in lower case by hand: the sounds are found all the same.
    tavrix::HostWindow& host = makeHost("[Settings]\nCallSign=q1xy\nBeacon=On\nBeacon-Time=3\nTimer=On\n");
    QVERIFY(host.startUp());
    tick(2);
    QCOMPARE(m_player.count(), std::size_t(0));
    tick();
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    QCOMPARE(m_player.count(), std::size_t(1));
    const std::string v = folder() + "wav_v/";
    QCOMPARE(m_player.played()[0], (std::vector<std::string>{v + "QV.wav", v + "1V.wav", v + "XV.wav", v + "yV.wav"}));
    QCOMPARE(host.schedule().count(), 0);
    QCOMPARE(progressBar(host)->value(), 3);

    host.chooseCw();
    pass(3s); // a late wake counts every second it missed
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    const std::string c = folder() + "wav_c/";
    QCOMPARE(m_player.played()[1], (std::vector<std::string>{c + "qC.wav", c + "1C.wav", c + "xC.wav", c + "yC.wav"}));
}

void HostWindowTest::testSoundLeavesTheCountAlone()
{
    tavrix::HostWindow& host = makeHost("[Settings]\nCallSign=Q1AB\nTimer=On\nSound_Type=CF\nWavFile=/tmp/id.wav\n");
    QVERIFY(host.startUp());
    pass(7s);
    host.testSound();
    QTRY_VERIFY_WITH_TIMEOUT(!host.isAnnouncing(), kPatience);
    QCOMPARE(m_player.played(), (std::vector<std::vector<std::string>>{{"/tmp/id.wav"}}));
    QCOMPARE(host.schedule().count(), 7);
    tick();
    QCOMPARE(host.schedule().count(), 8);
}

void HostWindowTest::negativeBeaconTimeCountsAsTheDefault()
{
    tavrix::HostWindow& host = makeHost("[Settings]\nCallSign=Q1AB\nTimer=On\nBeacon=On\nBeacon-Time=-5\n");
    QVERIFY(host.startUp());
    QCOMPARE(host.windowTitle(),
             QStringLiteral("Beacon in Voice is On - Stored beacon time -5 is not usable: 25 s used"));
    tick(24);
    QCOMPARE(m_player.count(), std::size_t(0));
    QCOMPARE(progressBar(host)->maximum(), 25);
    tick();
    QTRY_COMPARE(m_player.count(), std::size_t(1));
}

void HostWindowTest::beaconDialogProposesStoresAndRestarts()
{
    struct Case
    {
        const char* stored;
        QString shown;
    };
    for (const Case& row : {Case{"", "20"}, Case{"Beacon-Time=25\n", "25"}, Case{"Beacon-Time=12345\n", "999"}}) {
        tavrix::HostWindow& host = makeHost("[Settings]\nCallSign=Q1AB\nTimer=On\n" + std::string(row.stored));
        QVERIFY(host.startUp());
        pass(20s);
        QString proposed;
        QTimer::singleShot(0, [&] {
            proposed = beaconDialog(host)->secondsEdit->text();
            beaconDialog(host)->secondsEdit->selectAll();
            QTest::keyClicks(beaconDialog(host)->secondsEdit, "10");
            QTest::mouseClick(beaconDialog(host)->okButton, Qt::LeftButton);
        });
        host.chooseUserDefined();
        QCOMPARE(proposed, row.shown);
        QCOMPARE(tavrix::SettingsFile(iniPath()).readInteger("Settings", "Beacon-Time", 0), 10);
        QCOMPARE(host.schedule().count(), 0);
        QCOMPARE(progressBar(host)->maximum(), 10);
        QCOMPARE(host.windowTitle(), QStringLiteral("Beacon in Voice is On"));
        QVERIFY(host.schedule().isOn() && host.schedule().interval() == tavrix::Interval::UserDefined);
        QVERIFY(wakeTimerActive(host));
    }
}

void HostWindowTest::beaconDialogRejectsAnEmptyFieldAndZero()
{
    struct Case
    {
        const char* typed;
        QString message;
    };
    // A beacon of 0 would never identify.
    for (const Case& row : {Case{"", "'' is not a valid integer value."},
                            Case{"0", "The beacon time must be at least 1 second."},
                            Case{"000", "The beacon time must be at least 1 second."}}) {
        tavrix::HostWindow& host = makeHost("[Settings]\nCallSign=Q1AB\nBeacon-Time=25\n");
        QVERIFY(host.startUp());
        m_boxes->clear();
        bool stayedOpen = false;
        QTimer::singleShot(0, [&] {
            beaconDialog(host)->secondsEdit->clear();
            QTest::keyClicks(beaconDialog(host)->secondsEdit, QString::fromLatin1(row.typed));
            QTest::mouseClick(beaconDialog(host)->okButton, Qt::LeftButton);
            stayedOpen = beaconDialog(host)->isVisible();
            QTest::mouseClick(beaconDialog(host)->cancelButton, Qt::LeftButton);
        });
        host.chooseUserDefined();
        QVERIFY2(stayedOpen, row.typed);
        QCOMPARE(m_boxes->shown().size(), 1);
        QCOMPARE(m_boxes->shown()[0].text, row.message);
        QCOMPARE(tavrix::SettingsFile(iniPath()).readInteger("Settings", "Beacon-Time", 0), 25);
        QVERIFY(action(host, "userDefinedAction")->isChecked());
        QCOMPARE(host.windowTitle(), QStringLiteral("ID is Off"));
    }
}

void HostWindowTest::menuCommandsDriveTheCycle()
{
    tavrix::HostWindow& host = makeHost("[Settings]\nCallSign=Q1AB\nBeacon-Time=25\n");
    QVERIFY(host.startUp());
    const tavrix::IdScheduler& schedule = host.schedule();
    action(host, "onAction")->trigger();
    QCOMPARE(host.windowTitle(), QStringLiteral("ID in Voice is On"));
    QVERIFY(action(host, "onAction")->isChecked() && !action(host, "offAction")->isChecked());
    QVERIFY(schedule.isOn() && schedule.interval() == tavrix::Interval::TenMinutes);
    QVERIFY(wakeTimerActive(host));
    pass(5s);
    QCOMPARE(schedule.count(), 5);
    QCOMPARE(progressBar(host)->maximum(), 600);
    QCOMPARE(progressBar(host)->value(), 5);
    action(host, "cwAction")->trigger();
    QCOMPARE(host.windowTitle(), QStringLiteral("ID in CW is On"));
    QCOMPARE(schedule.count(), 5);

    // Off zeroes the count and nothing counts while off.
    action(host, "offAction")->trigger();
    QCOMPARE(host.windowTitle(), QStringLiteral("ID is Off"));
    QVERIFY(!schedule.isOn());
    QVERIFY(!wakeTimerActive(host));
    pass(3s);
    QCOMPARE(schedule.count(), 0);
    QCOMPARE(progressBar(host)->value(), 0);

    // Reset turns an ID that is off on, and restarts one that is on.
    action(host, "resetAction")->trigger();
    QCOMPARE(host.windowTitle(), QStringLiteral("ID in CW is On"));
    QVERIFY(action(host, "cwAction")->isChecked() && !action(host, "voiceAction")->isChecked());
    tick(4);
    QCOMPARE(schedule.count(), 4);
    action(host, "resetAction")->trigger();
    QVERIFY(schedule.isOn());
    QCOMPARE(schedule.count(), 0);
    tick(2);
    QCOMPARE(schedule.count(), 2);

    // User Define keeps the count when its box is cancelled; 10 Minutes zeroes it.
    QTimer::singleShot(0, [&] { QTest::mouseClick(beaconDialog(host)->cancelButton, Qt::LeftButton); });
    action(host, "userDefinedAction")->trigger();
    QCOMPARE(schedule.interval(), tavrix::Interval::UserDefined);
    QCOMPARE(schedule.count(), 2);
    action(host, "tenMinutesAction")->trigger();
    QCOMPARE(schedule.interval(), tavrix::Interval::TenMinutes);
    QCOMPARE(schedule.count(), 0);
    QVERIFY(wakeTimerActive(host));
}

void HostWindowTest::theWakeTimerCountsOneASecond()
{
    // On the monotonic clock, the window's own timer moves the count: a second at a time.
    writeIni("[Settings]\nCallSign=Q1AB\n");
    tavrix::HostWindow host(folder(), m_player);
    QVERIFY(host.startUp());
    QElapsedTimer elapsed;
    elapsed.start();
    host.turnOn();
    QTRY_COMPARE_WITH_TIMEOUT(host.schedule().count(), 2, kPatience);
    QVERIFY2(elapsed.elapsed() >= 1900, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(progressBar(host)->value(), 2);
    host.turnOff();
    QVERIFY(!wakeTimerActive(host));
}

int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    tavrix::ui::setApplicationTitle(QStringLiteral("Tavrix"));
    HostWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HostWindowTest.moc"
