// SPDX-License-Identifier: GPL-3.0-or-later
// The host's settings commands, its launcher and its tray menu, with scripted dialogs.
#include "AboutDialog.h"
#include "BeaconTimeDialog.h"
#include "CallSignLabel.h"
#include "HostWindow.h"
#include "Launcher.h"
#include "TrayIcon.h"
#include "core/Error.h"
#include "core/SettingsFile.h"
#include "suite/Application.h"
#include "suite/ApplicationTitle.h"
#include "tests/support/Children.h"
#include "tests/support/Files.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RecordingPlayer.h"
#include "tests/support/ScopedChanges.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/XvfbServer.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <memory>
#include <sstream>

using tavrix::test::child;
using tavrix::test::ScriptedDialogs;
using Shown = ScriptedDialogs::Shown;
using tavrix::ui::Answer;
using namespace std::chrono_literals;

namespace {

// How long a test waits for what it expects, in milliseconds: room for the sanitisers on two
// busy cores.
constexpr int kPatience = 10000;

// Found by object name, so renaming an action in the host's code breaks these tests at run time
// and not when they are compiled.
QAction* action(const tavrix::HostWindow& host, const char* name)
{
    return child<QAction>(host, name);
}

tavrix::CallSignLabel* callSignLabel(const tavrix::HostWindow& host)
{
    return child<tavrix::CallSignLabel>(host, "callSignLabel");
}

tavrix::TrayIcon* tray(const tavrix::HostWindow& host)
{
    return child<tavrix::TrayIcon>(host, "tray");
}

// QIcon has no comparison of its own, so two icons are compared by their pixels, both drawn at the
// same 32 by 32 size. QImage's comparison looks at the contents.
QImage pictureOf(const QIcon& icon)
{
    return icon.pixmap(32, 32).toImage();
}

} // namespace

// Drives one real HostWindow at a time through its actions, on a temporary folder, a hand-moved
// clock, a recording player and dialogs scripted in advance. Qt Test calls init() and cleanup()
// around each test function and each of its data rows, so no row sees the settings or boxes of the
// one before.
class HostCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Qt Test pairs a slot with its table by name: the "_data" slot runs first, and the test then
    // runs once for each row. Renaming one means renaming both.
    void changeCallsignConfirmsOnlyAChange_data();
    void changeCallsignConfirmsOnlyAChange();
    void changeCallsignCanBeCancelledWhenNotValid();
    void changeCallsignTakesDesignators_data();
    void changeCallsignTakesDesignators();
    void fileWithoutAWaveFileAsksForOne();
    void soundTypeWhileOffKeepsTheStateLine();
    void fontApplyShowsAndOkStores();
    void beaconTimeOkMidCycleRestartsTheCount();
    void launcherStartsFindsAndReports();
    void launcherMenusReportAMissingProgram();
    void trayMenuMirrorsTheMainMenuAndTheIconFollows();
    void aboutBoxCloses();

private:
    // Ends with a slash, so a file name can be appended as it is.
    std::string folder() const { return m_dir->path().toStdString() + "/"; }
    std::string readIni() const { return tavrix::test::readFile(folder() + "tavrix.ini"); }
    tavrix::HostWindow& startHost(const std::string& ini)
    {
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before the host below reads it.
        std::ofstream(folder() + "tavrix.ini", std::ios::binary) << ini;
        // On a second call in one test the new host is built before the assignment destroys the
        // old one. A reference returned by the earlier call must not be used after that.
        m_host = std::make_unique<tavrix::HostWindow>(folder(), m_player, nullptr, m_clock.reader());
        // qFatal ends the whole test program. A QVERIFY would not do in a helper that has to
        // return a host.
        if (!m_host->startUp())
            qFatal("the host ended during its start-up");
        return *m_host;
    }
    /// `n` seconds on the host's clock, each with its own wake.
    void tick(int n = 1)
    {
        // Needs a host from startHost(). Going second by second lets the host see every count on
        // the way, where one jump of `n` seconds would show it only the last.
        for (int i = 0; i < n; ++i) {
            m_clock.now += 1s;
            m_host->wake();
        }
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedDialogs> m_boxes;
    tavrix::test::RecordingPlayer m_player;
    tavrix::test::ManualClock m_clock;
    // Declared last and so destroyed first: it was given the player and the clock's reader, and
    // both must outlast it.
    std::unique_ptr<tavrix::HostWindow> m_host;
};

void HostCommandsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_boxes = std::make_unique<ScriptedDialogs>();
    // One test object serves every test function, so members that are not rebuilt have to be
    // emptied here.
    m_player.clear();
    m_clock = {};
}

void HostCommandsTest::cleanup()
{
    // The host goes first, while the dialogs and the folder it was started with still exist.
    // Resetting m_dir removes the folder from disk.
    m_host.reset();
    m_boxes.reset();
    m_dir.reset();
}

void HostCommandsTest::changeCallsignConfirmsOnlyAChange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("asks");
    // Held as an int, a type Qt Test can already carry in a column, and cast back to Answer in the
    // test. The 0 in rows that ask nothing is never used.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("unchanged") << "Q1ABC" << false << 0 << "Q1ABC";
    QTest::newRow("empty means the stored one") << "" << false << 0 << "Q1ABC";
    QTest::newRow("new one saved in upper case") << "q2xyz" << true << int(Answer::Yes) << "Q2XYZ";
    // Whether to ask is decided on the text as typed: "q1abc" differs from "Q1ABC" and is
    // confirmed, though what gets stored is the same as before.
    QTest::newRow("same letters in lower case ask too") << "q1abc" << true << int(Answer::Yes) << "Q1ABC";
    QTest::newRow("declined") << "K9ZZ" << true << int(Answer::No) << "Q1ABC";
    QTest::newRow("a special-event call") << "K1A" << true << int(Answer::Yes) << "K1A";
    QTest::newRow("a long special call") << "dl60rrdxa" << true << int(Answer::Yes) << "DL60RRDXA";
}

void HostCommandsTest::changeCallsignConfirmsOnlyAChange()
{
    QFETCH(QString, typed);
    QFETCH(bool, asks);
    QFETCH(int, answer);
    QFETCH(QString, stored);
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1ABC\n");
    // Both replies must be scripted before the trigger, which runs the whole command, boxes
    // included, before it returns.
    m_boxes->type(typed);
    if (asks)
        m_boxes->answer(Answer(answer));
    action(host, "callSignAction")->trigger();

    const QList<Shown>& shown = m_boxes->shown();
    QCOMPARE(shown[0].title, QStringLiteral("Callsign Input Box"));
    QCOMPARE(shown[0].defaultText, QStringLiteral("Q1ABC"));
    // One box is the input box alone, two are the input box and the confirmation. A needless
    // question therefore fails here even when the stored result is right.
    QCOMPARE(shown.size(), asks ? 2 : 1);
    if (asks) {
        QCOMPARE(shown[1].kind, tavrix::ui::MessageKind::Confirm);
        QCOMPARE(shown[1].buttons, tavrix::ui::MessageButtons::YesNo);
        // The question quotes the call as it was typed: for "q2xyz" it says q2xyz, while the value
        // stored is Q2XYZ.
        QCOMPARE(shown[1].text, "Do You Want To Save " + typed + "\r\nAs the Registered Callsign?");
    }
    QCOMPARE(callSignLabel(host)->text(), stored);
    // A SettingsFile opened anew reads what is on disk, so this checks the saving apart from the
    // label above and the host's own value below.
    QCOMPARE(QString::fromStdString(tavrix::SettingsFile(folder() + "tavrix.ini").readString("Settings", "CallSign", "")),
             stored);
    QCOMPARE(QString::fromStdString(host.callSign()), stored);
}

void HostCommandsTest::changeCallsignCanBeCancelledWhenNotValid()
{
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1ABC\n");
    // "Q1" is refused, so the input box comes back under another title and the scripted cancel
    // answers that second showing. Two boxes in all also means that no confirmation was asked.
    m_boxes->type(QStringLiteral("Q1"));
    m_boxes->cancelInput();
    action(host, "callSignAction")->trigger();
    QCOMPARE(m_boxes->shown().size(), 2);
    QCOMPARE(m_boxes->shown()[1].title, QStringLiteral("Callsign Not Valid."));
    QCOMPARE(callSignLabel(host)->text(), QStringLiteral("Q1ABC"));
    QCOMPARE(tavrix::SettingsFile(folder() + "tavrix.ini").readString("Settings", "CallSign", ""), "Q1ABC");
}

void HostCommandsTest::changeCallsignTakesDesignators_data()
{
    QTest::addColumn<QString>("stored");   // the settings beyond the call sign
    QTest::addColumn<QStringList>("typed"); // call, prefix, suffix; then again while not valid
    QTest::addColumn<QString>("question");  // empty: none asked
    QTest::addColumn<QString>("shown");     // on the window afterwards
    QTest::addColumn<QString>("written");   // the designator keys in the file afterwards
    QTest::newRow("a suffix added") << "" << QStringList{"Q1ABC", "", "/P"} << "Q1ABC/P" << "Q1ABC/P"
                                    << "ID_Suffix=/P\n";
    // The stroke is added on the side that faces the call: "dl" becomes "DL/" and "mm" becomes
    // "/MM".
    QTest::newRow("typed without their stroke, in lower case")
        << "" << QStringList{"Q1ABC", "dl", "mm"} << "DL/Q1ABC/MM" << "DL/Q1ABC/MM" << "ID_Prefix=DL/\nID_Suffix=/MM\n";
    QTest::newRow("unchanged") << "ID_Prefix=DL/\nID_Suffix=/P\n" << QStringList{"Q1ABC", "DL/", "/P"} << ""
                               << "DL/Q1ABC/P" << "ID_Prefix=DL/\nID_Suffix=/P\n";
    // A designator that was stored and then removed leaves its key behind with an empty value. In
    // the first row the prefix was never stored, and no ID_Prefix key is written at all.
    QTest::newRow("taken away") << "ID_Prefix=DL/\nID_Suffix=/P\n" << QStringList{"Q1ABC", "", "/P"}
                                << "Q1ABC/P" << "Q1ABC/P" << "ID_Prefix=\nID_Suffix=/P\n";
    // Six entries make two rounds: "D/L" has its stroke in the middle and is refused, then "DL/"
    // is accepted. With the question that makes three boxes.
    QTest::newRow("one that is not valid comes back")
        << "" << QStringList{"Q1ABC", "D/L", "", "Q1ABC", "DL/", ""} << "DL/Q1ABC" << "DL/Q1ABC"
        << "ID_Prefix=DL/\n";
}

void HostCommandsTest::changeCallsignTakesDesignators()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, typed);
    QFETCH(QString, question);
    QFETCH(QString, shown);
    QFETCH(QString, written);
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1ABC\n" + stored.toStdString());
    // Each round of the input box takes three entries: call, prefix, suffix. All rounds are queued
    // before the command runs.
    for (int i = 0; i + 2 < typed.size(); i += 3) {
        m_boxes->type(typed[i]);
        m_boxes->typeDesignators(typed[i + 1], typed[i + 2]);
    }
    action(host, "callSignAction")->trigger();

    QVERIFY(m_boxes->lastCallSignShown);
    const QList<Shown>& boxes = m_boxes->shown();
    // One box for each round and one more if a question is expected: three entries with a question
    // give 3 / 3 + 1 = 2, six give 6 / 3 + 1 = 3, and the unchanged row gives 1.
    QCOMPARE(boxes.size(), typed.size() / 3 + (question.isEmpty() ? 0 : 1));
    if (!question.isEmpty())
        QCOMPARE(boxes.back().text, "Do You Want To Save " + question + "\r\nAs the Registered Callsign?");
    QCOMPARE(callSignLabel(host)->text(), shown);
    std::string keys;
    const tavrix::SettingsFile file(folder() + "tavrix.ini");
    for (const char* key : {"ID_Prefix", "ID_Suffix"}) {
        // The default is a text no row stores, which tells a missing key from one that is present
        // but empty. The "taken away" row depends on that difference.
        const std::string value = file.readString("Settings", key, "<absent>");
        if (value != "<absent>")
            keys += std::string(key) + "=" + value + "\n";
    }
    QCOMPARE(QString::fromStdString(keys), written);
    QCOMPARE(host.callSign(), std::string("Q1ABC")); // the base call, for the title and the tools
}

void HostCommandsTest::fileWithoutAWaveFileAsksForOne()
{
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1ABC\nTimer=On\nSound_Type=CC\n");
    action(host, "fileAction")->trigger(); // the file dialog is cancelled
    QCOMPARE(m_boxes->shown().size(), 2);
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("Please Choose A WaveFile."));
    QCOMPARE(m_boxes->shown()[1].type, Shown::Type::SaveFile);
    QCOMPARE(m_boxes->shown()[1].text, QStringLiteral("Wav Files (*.wav)"));
    QCOMPARE(m_boxes->shown()[1].defaultText, QString());
    // The cancelled choice must leave the sound type as it was: CW still marked, the file entry
    // not, and the state line below still naming CW.
    QVERIFY(action(host, "cwAction")->isChecked() && !action(host, "fileAction")->isChecked());
    QCOMPARE(host.windowTitle(), QStringLiteral("ID in CW is On"));

    // A path typed by hand that does not exist is taken all the same.
    m_boxes->choosePath(QStringLiteral("/nowhere/my id.wav"));
    action(host, "waveFileAction")->trigger();
    QVERIFY(action(host, "fileAction")->isChecked());
    QCOMPARE(host.windowTitle(), QStringLiteral("Play Wave File is On"));
    // The path is in the file as soon as it is chosen, with its space kept and no quotes added.
    QVERIFY(readIni().find("WavFile=/nowhere/my id.wav\n") != std::string::npos);

    // Forgets the boxes shown so far, so that the empty list checked below speaks only of the two
    // triggers that follow.
    m_boxes->clear();
    action(host, "voiceAction")->trigger();
    action(host, "fileAction")->trigger(); // chosen once: selected at once
    QVERIFY(m_boxes->shown().isEmpty());
    QVERIFY(action(host, "fileAction")->isChecked());

    action(host, "waveFileAction")->trigger(); // opens where the last choice was, then is cancelled
    QCOMPARE(m_boxes->shown().last().defaultText, QStringLiteral("/nowhere/my id.wav"));
    QVERIFY(action(host, "fileAction")->isChecked());
}

void HostCommandsTest::soundTypeWhileOffKeepsTheStateLine()
{
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1ABC\n");
    action(host, "cwAction")->trigger();
    QVERIFY(action(host, "cwAction")->isChecked());
    // With no Timer key the host starts switched off, and the state line goes on saying so. The
    // newly chosen type appears in it only once the ID is turned on.
    QCOMPARE(host.windowTitle(), QStringLiteral("ID is Off"));
    action(host, "onAction")->trigger();
    QCOMPARE(host.windowTitle(), QStringLiteral("ID in CW is On"));
    // The sound type is stored at close only.
    QCOMPARE(readIni(), std::string("[Settings]\nCallSign=Q1ABC\n"));
}

void HostCommandsTest::fontApplyShowsAndOkStores()
{
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1ABC\n");
    QFont applied(QStringLiteral("DejaVu Serif"), 20);
    // The first argument lists what is sent with Apply while the dialog is open, the second is the
    // choice made with OK, or nullopt for Cancel.
    m_boxes->chooseFont({{applied, QColor(Qt::red)}}, std::nullopt); // Apply, then Cancel
    action(host, "fontAction")->trigger();
    // With no font keys in the file, the dialog opens on a 36 point font.
    QCOMPARE(m_boxes->lastFontShown->font.pointSize(), 36);
    // Cancel does not take back what Apply has shown: the label keeps 20 points and red, while the
    // file below stays untouched.
    QCOMPARE(callSignLabel(host)->font().pointSize(), 20);
    QCOMPARE(callSignLabel(host)->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(readIni(), std::string("[Settings]\nCallSign=Q1ABC\n"));

    QFont chosen(QStringLiteral("Liberation Sans"), 28);
    chosen.setBold(true);
    chosen.setUnderline(true);
    m_boxes->chooseFont({}, tavrix::ui::Dialogs::FontChoice{chosen, QColor(0x10, 0x20, 0x30)});
    action(host, "fontAction")->trigger();
    QCOMPARE(callSignLabel(host)->font().pointSize(), 28);
    // The colour is stored as one decimal number with red in the lowest byte: 0x10 + 0x20 * 256 +
    // 0x30 * 65536 = 16 + 8192 + 3145728 = 3153936. Swapping red and blue would give another
    // number, which is why the test colour has three different parts.
    QCOMPARE(readIni(), std::string("[Settings]\nCallSign=Q1ABC\nFont_Name=Liberation Sans\nFont_Size=28\n"
                                    "Font_Color=3153936\nFont_Style=[fsBold,fsUnderline]\n"));

    // The next start shows the stored font again.
    tavrix::HostWindow& again = startHost(readIni());
    // The second start destroyed the first host, so `host` is dangling from here on and only
    // `again` may be used.
    QCOMPARE(callSignLabel(again)->font().family(), QStringLiteral("Liberation Sans"));
    QVERIFY(callSignLabel(again)->font().bold() && callSignLabel(again)->font().underline());
    QCOMPARE(callSignLabel(again)->palette().color(QPalette::WindowText), QColor(0x10, 0x20, 0x30));
}

void HostCommandsTest::beaconTimeOkMidCycleRestartsTheCount()
{
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1ABC\nTimer=On\nBeacon=On\nBeacon-Time=25\n");
    tick(20);
    // The trigger further down does not return until the dialog is closed, so the typing is queued
    // first and runs inside the dialog's own event loop. Queued after the trigger, it would never
    // get its turn.
    QTimer::singleShot(0, [&] {
        auto* dialog = child<tavrix::BeaconTimeDialog>(host, "beaconTimeDialog");
        dialog->secondsEdit->setText(QStringLiteral("10"));
        QTest::keyClick(dialog->secondsEdit, Qt::Key_Return); // OK is the default button
    });
    action(host, "userDefinedAction")->trigger();
    // Twenty of the 25 seconds had passed, so a count that merely ran on would identify after 5
    // more. Restarted at 10, it must stay silent for 9 ticks and play on the tenth.
    tick(9);
    QCOMPARE(m_player.count(), std::size_t(0));
    tick();
    // Waits with the event loop running, since the sound need not have reached the player by the
    // time wake() returns.
    QTRY_COMPARE_WITH_TIMEOUT(m_player.count(), std::size_t(1), kPatience);
}

void HostCommandsTest::launcherStartsFindsAndReports()
{
    // The host's folder holds a runnable tool and a file that cannot run; the working directory
    // holds a program that must never be started from there.
    const std::string marker = folder() + "started";
    // Writes down the directory it is run in. Both pwd and the redirection are the shell's own, so
    // the script works although the search path set below has none of the system's folders.
    std::ofstream(folder() + "swr") << "#!/bin/sh\npwd > '" << marker << "'\n";
    QFile::setPermissions(QString::fromStdString(folder() + "swr"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Created without the execute permission, which makes starting it fail with errno 13 (EACCES),
    // the number expected in the message below.
    std::ofstream(folder() + "utc") << "not a program";
    QTemporaryDir working;
    std::ofstream(working.path().toStdString() + "/erp") << "#!/bin/sh\ntouch planted\n";
    QFile::setPermissions(working.path() + "/erp", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Held in an optional so that this change can be ended and another made further down, in the
    // same scope.
    std::optional<tavrix::test::ScopedVariable> path(std::in_place, "PATH", ".:bin:" + working.path().toStdString());
    // Declared after `working` and so ended before it: the process has left the folder by the time
    // the folder is removed.
    const tavrix::test::ScopedWorkingDirectory inWorking(working.path().toStdString());

    // Turns both endings into text, so that a start and a failure can be checked with the same
    // comparison.
    auto outcome = [&](const char* name) -> std::string {
        try {
            tavrix::launchProgram(name, folder());
            return "started";
        } catch (const tavrix::Error& error) {
            return error.what();
        }
    };
    QCOMPARE(outcome("swr"), std::string("started"));
    QVERIFY(tavrix::test::waitFor([&] { return QFile::exists(QString::fromStdString(marker)); }, 10));
    // The shell creates the marker before pwd has written to it, so the file may exist and still
    // be empty. The contents are therefore waited for as well.
    QTRY_COMPARE_WITH_TIMEOUT(tavrix::test::readFile(marker), working.path().toStdString() + "\n",
                              kPatience); // the host's working directory
    // A file that is found but cannot be run is reported with its error number, unlike a name that
    // is found nowhere, as in the next check.
    QCOMPARE(outcome("utc"), std::string("Error opening utc: 13."));
    QCOMPARE(outcome("mivune"), std::string("Unable to locate mivune"));
    // Found only through "." or the working directory's own folder on the search path: refused.
    path.reset();
    path.emplace("PATH", ".:bin");
    QCOMPARE(outcome("erp"), std::string("Unable to locate erp"));
    QVERIFY(!QFile::exists(working.path() + "/planted"));
}

void HostCommandsTest::launcherMenusReportAMissingProgram()
{
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1ABC\n");
    {
        // The braces keep the changed search path to the four triggers. The host's folder holds no
        // programs either, so each lookup has to fail.
        const tavrix::test::ScopedVariable path("PATH", "/nonexistent");
        for (const char* item : {"erpItem", "erpTrayItem", "sorpeliItem", "mivuneTrayItem"})
            action(host, item)->trigger();
    }
    QCOMPARE(m_boxes->shown().size(), 4);
    QCOMPARE(m_boxes->shown()[0].title, QStringLiteral("Tavrix"));
    // The boxes end the message with a full stop, which the error text from launchProgram() does
    // not have. The same program gives the same text from the main menu and from the tray.
    QCOMPARE(m_boxes->shown()[0].text, QStringLiteral("Unable to locate erp."));
    QCOMPARE(m_boxes->shown()[1].text, QStringLiteral("Unable to locate erp."));
    QCOMPARE(m_boxes->shown()[2].text, QStringLiteral("Unable to locate sorpeli."));
    QCOMPARE(m_boxes->shown()[3].text, QStringLiteral("Unable to locate mivune."));
}

void HostCommandsTest::trayMenuMirrorsTheMainMenuAndTheIconFollows()
{
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1ABC\n");
    QCOMPARE(tray(host)->icon()->toolTip(), QStringLiteral("Left Click-Tavrix, Right Click-Options"));
    QCOMPARE(tray(host)->icon()->contextMenu(), tray(host)->menu);
    // ht.png is the picture while the ID is off and ht2.png while it is on.
    QCOMPARE(pictureOf(tray(host)->icon()->icon()), pictureOf(QIcon(":/icons/ht.png")));
    QVERIFY(tray(host)->offAction->isChecked());

    // First from the tray to the main menu, then further down from the main menu to the tray: each
    // must move the other's marks and the icon.
    tray(host)->onAction->trigger();
    QVERIFY(action(host, "onAction")->isChecked() && tray(host)->onAction->isChecked() && !tray(host)->offAction->isChecked());
    QCOMPARE(host.windowTitle(), QStringLiteral("ID in Voice is On"));
    QCOMPARE(pictureOf(tray(host)->icon()->icon()), pictureOf(QIcon(":/icons/ht2.png")));
    // A reset restarts without switching off, so the icon must stay the one for on.
    tray(host)->resetAction->trigger();
    QCOMPARE(pictureOf(tray(host)->icon()->icon()), pictureOf(QIcon(":/icons/ht2.png")));
    action(host, "offAction")->trigger();
    QVERIFY(tray(host)->offAction->isChecked());
    QCOMPARE(pictureOf(tray(host)->icon()->icon()), pictureOf(QIcon(":/icons/ht.png")));

    // Separators are listed as "-" so that their places are compared too. Inside the loop `action`
    // is the menu entry and hides the helper function of that name.
    QStringList captions;
    for (QAction* action : tray(host)->menu->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(captions, (QStringList{"On/Off", "&Reset", "-", "&Sorpeli", "&ERP Calc", "&UTC Clock", "&SWR Calc",
                                    "&Horizon Calc", "&Ohms Law", "&Harmonic Calc", "-", "E&xit"}));
    // Exit from the tray while the window is hidden there: the host closes and stores.
    QSignalSpy closed(&host, &tavrix::HostWindow::closed);
    // The spy has to exist before this line: the signal comes during the trigger, and its count is
    // checked straight after without running the event loop.
    tray(host)->exitAction->trigger();
    QCOMPARE(closed.size(), 1);
    // The file had no Timer key at the start, so its presence shows that closing stored the
    // settings.
    QVERIFY(readIni().find("Timer=Off\n") != std::string::npos);
}

void HostCommandsTest::aboutBoxCloses()
{
    tavrix::HostWindow& host = startHost("[Settings]\nCallSign=Q1ABC\n");
    // What the callback sees is kept here and checked after the box has closed. A failing QVERIFY
    // returns from the function it stands in, so inside the callback it would skip the key press
    // and leave the box open.
    bool shown = false;
    QStringList layoutFaults;
    // Looked up at each use, so the box need not exist before the command that shows it. It is
    // still found after closing, which the visibility check below relies on.
    auto about = [&] { return child<tavrix::AboutDialog>(host, "aboutDialog"); };
    QTimer::singleShot(0, [&] {
        shown = about()->isVisible();
        layoutFaults = tavrix::test::layoutFaults(*about());
        QTest::keyClick(about(), Qt::Key_Return); // Close is the default button
    });
    action(host, "aboutAction")->trigger();
    QVERIFY(shown);
    QVERIFY(!about()->isVisible());
    // Every line of the box shows whole, nothing over anything else, and the box is not resizable.
    QVERIFY2(layoutFaults.isEmpty(), qPrintable(layoutFaults.join(u"; ")));
}

int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    // Set before any host is built: the launcher test expects "Tavrix" as the title of its message
    // boxes.
    tavrix::ui::setApplicationTitle(QStringLiteral("Tavrix"));
    HostCommandsTest test;
    // The result is the number of failed tests, so the program ends with 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "HostCommandsTest.moc"
