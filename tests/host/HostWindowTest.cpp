// SPDX-License-Identifier: GPL-3.0-or-later
// The host's main window on Qt's offscreen platform: start-up against prepared settings files,
// the commands, the close, and what the announcements play.
#include "BeaconTimeDialog.h"
#include "HostWindow.h"
#include "PreciseTicker.h"
#include "core/SettingsFile.h"
#include "suite/Application.h"
#include "suite/ApplicationTitle.h"
#include "tests/support/Files.h"
#include "tests/support/RecordingPlayer.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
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

using tavrix::test::ScriptedDialogs;
using Shown = ScriptedDialogs::Shown;

namespace {

} // namespace

class HostWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartAsksForTheCallSign();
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
    void negativeBeaconTimeNeverAnnounces();
    void beaconDialogProposesStoresAndRestarts();
    void beaconDialogRejectsAnEmptyField();
    void menuCommandsDriveTheCycle();

private:
    std::string folder() const { return m_dir->path().toStdString() + "/"; }
    std::string iniPath() const { return folder() + "tavrix.ini"; }
    void writeIni(const std::string& content) { tavrix::test::writeFile(iniPath(), content); }
    std::string readIni() const { return tavrix::test::readFile(iniPath()); }
    tavrix::HostWindow& makeHost(const std::string& ini)
    {
        if (!ini.empty())
            writeIni(ini);
        m_host = std::make_unique<tavrix::HostWindow>(folder(), m_player);
        return *m_host;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedDialogs> m_boxes;
    tavrix::test::RecordingPlayer m_player;
    std::unique_ptr<tavrix::HostWindow> m_host;
};

void HostWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_boxes = std::make_unique<ScriptedDialogs>();
    m_player.clear();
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
    QCOMPARE(host.callSignLabel->text(), QStringLiteral("Q1XY"));
    QCOMPARE(host.windowTitle(), QStringLiteral("ID is Off"));
    QVERIFY(host.tenMinutesAction->isChecked());
    QVERIFY(host.voiceAction->isChecked());
    QVERIFY(host.offAction->isChecked());
    QCOMPARE(host.pos(), QPoint(100, 100));
}

void HostWindowTest::invalidCallSignsComeBackUntilOneFits()
{
    tavrix::HostWindow& host = makeHost("");
    for (const char* entry : {"Q1X", "Q1XYZAB", "ABCD", "A1 B"})
        m_boxes->type(QString::fromLatin1(entry));
    QVERIFY(host.startUp());
    const QList<Shown>& shown = m_boxes->shown();
    QCOMPARE(shown.size(), 5);
    const char* defaults[] = {"Q1X", "Q1XYZAB", "ABCD"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(shown[2 + i].title, QStringLiteral("Callsign Not Valid."));
        QCOMPARE(shown[2 + i].defaultText, QString::fromLatin1(defaults[i]));
    }
    QCOMPARE(host.callSign(), std::string("A1 B"));
    QCOMPARE(host.callSignLabel->text(), QStringLiteral("A1 B"));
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
    QTest::newRow("Cancel once told it is not valid") << false << QStringList{"Q1X", "<Cancel>"} << 3;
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
    QVERIFY(host.findChild<QAction*>(checked)->isChecked());
    QCOMPARE(host.callSignLabel->text(), label);
    QVERIFY(m_boxes->shown().isEmpty());
    const bool on = title != "ID is Off";
    QCOMPARE(host.beaconTicker->isActive() || host.tenMinuteTicker->isActive(), on);
    QCOMPARE(host.beaconTicker->isActive(), title.startsWith("Beacon") || title == "Wave File Beacon");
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
    // Set before the failing step: the ID, the timers, the position. Not after it.
    QVERIFY(host.tenMinuteTicker->isActive());
    QCOMPARE(host.pos(), QPoint(-4, 50));
    QVERIFY(host.voiceAction->isChecked());
    QCOMPARE(host.callSignLabel->text(), QString());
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
    host.onBeaconTick();
    host.onBeaconTick();
    QCOMPARE(m_player.count(), std::size_t(0));
    host.onBeaconTick();
    QTRY_VERIFY(!host.isAnnouncing());
    QCOMPARE(m_player.count(), std::size_t(1));
    const std::string v = folder() + "wav_v/";
    QCOMPARE(m_player.played()[0], (std::vector<std::string>{v + "QV.wav", v + "1V.wav", v + "XV.wav", v + "yV.wav"}));
    QCOMPARE(host.cycle().tickCount(), 0);
    QCOMPARE(host.progressBar->value(), 3);

    host.chooseCw();
    for (int i = 0; i < 3; ++i)
        host.onBeaconTick();
    QTRY_VERIFY(!host.isAnnouncing());
    const std::string c = folder() + "wav_c/";
    QCOMPARE(m_player.played()[1], (std::vector<std::string>{c + "qC.wav", c + "1C.wav", c + "xC.wav", c + "yC.wav"}));
}

void HostWindowTest::testSoundLeavesTheCountAlone()
{
    tavrix::HostWindow& host = makeHost("[Settings]\nCallSign=Q1AB\nTimer=On\nSound_Type=CF\nWavFile=/tmp/id.wav\n");
    QVERIFY(host.startUp());
    for (int i = 0; i < 7; ++i)
        host.onTenMinuteTick();
    host.testSound();
    QTRY_VERIFY(!host.isAnnouncing());
    QCOMPARE(m_player.played(), (std::vector<std::vector<std::string>>{{"/tmp/id.wav"}}));
    QCOMPARE(host.cycle().tickCount(), 7);
}

void HostWindowTest::negativeBeaconTimeNeverAnnounces()
{
    tavrix::HostWindow& host = makeHost("[Settings]\nCallSign=Q1AB\nTimer=On\nBeacon=On\nBeacon-Time=-5\n");
    QVERIFY(host.startUp());
    for (int i = 0; i < 30; ++i)
        host.onBeaconTick();
    QCOMPARE(m_player.count(), std::size_t(0));
    QCOMPARE(host.progressBar->value(), host.progressBar->maximum()); // shows full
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
        for (int i = 0; i < 20; ++i)
            host.onTenMinuteTick();
        QString proposed;
        QTimer::singleShot(0, [&] {
            proposed = host.beaconTimeDialog->secondsEdit->text();
            host.beaconTimeDialog->secondsEdit->selectAll();
            QTest::keyClicks(host.beaconTimeDialog->secondsEdit, "10");
            QTest::mouseClick(host.beaconTimeDialog->okButton, Qt::LeftButton);
        });
        host.chooseUserDefined();
        QCOMPARE(proposed, row.shown);
        QCOMPARE(tavrix::SettingsFile(iniPath()).readInteger("Settings", "Beacon-Time", 0), 10);
        QCOMPARE(host.cycle().tickCount(), 0);
        QCOMPARE(host.progressBar->maximum(), 10);
        QCOMPARE(host.windowTitle(), QStringLiteral("Beacon in Voice is On"));
        QVERIFY(host.beaconTicker->isActive() && !host.tenMinuteTicker->isActive());
    }
}

void HostWindowTest::beaconDialogRejectsAnEmptyField()
{
    tavrix::HostWindow& host = makeHost("[Settings]\nCallSign=Q1AB\nBeacon-Time=25\n");
    QVERIFY(host.startUp());
    bool stayedOpen = false;
    QTimer::singleShot(0, [&] {
        host.beaconTimeDialog->secondsEdit->clear();
        QTest::mouseClick(host.beaconTimeDialog->okButton, Qt::LeftButton);
        stayedOpen = host.beaconTimeDialog->isVisible();
        QTest::mouseClick(host.beaconTimeDialog->cancelButton, Qt::LeftButton);
    });
    host.chooseUserDefined();
    QVERIFY(stayedOpen);
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("'' is not a valid integer value."));
    QCOMPARE(tavrix::SettingsFile(iniPath()).readInteger("Settings", "Beacon-Time", 0), 25);
    QVERIFY(host.userDefinedAction->isChecked());
    QCOMPARE(host.windowTitle(), QStringLiteral("ID is Off"));
}

void HostWindowTest::menuCommandsDriveTheCycle()
{
    tavrix::HostWindow& host = makeHost("[Settings]\nCallSign=Q1AB\n");
    QVERIFY(host.startUp());
    host.onAction->trigger();
    QCOMPARE(host.windowTitle(), QStringLiteral("ID in Voice is On"));
    QVERIFY(host.onAction->isChecked() && !host.offAction->isChecked());
    QVERIFY(host.tenMinuteTicker->isActive());
    host.cwAction->trigger();
    QCOMPARE(host.windowTitle(), QStringLiteral("ID in CW is On"));
    host.offAction->trigger();
    QCOMPARE(host.windowTitle(), QStringLiteral("ID is Off"));
    QVERIFY(!host.beaconTicker->isActive() && !host.tenMinuteTicker->isActive());
    host.resetAction->trigger();
    QCOMPARE(host.windowTitle(), QStringLiteral("ID in CW is On"));
    QVERIFY(host.cwAction->isChecked() && !host.voiceAction->isChecked());
}

int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    tavrix::ui::setApplicationTitle(QStringLiteral("Tavrix"));
    HostWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HostWindowTest.moc"
