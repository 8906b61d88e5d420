// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CallSignLabel.h"
#include "audio/AnnouncementRunner.h"
#include "audio/SoundPlayer.h"
#include "core/StationIdentifier.h"

#include <QMainWindow>
#include <chrono>
#include <string>

class QAction;
class QMenu;
class QProgressBar;
class QTimer;

namespace tavrix {

class AboutDialog;
class BeaconTimeDialog;
class IdLogWriter;
class StationSenses;
class TrayIcon;

/// The host's main window: the call sign in large letters over the ID cycle's progress bar,
/// the state of the ID in the title bar, and the menus that drive it. Each command hands over
/// to the station identifier and shows what it says.
class HostWindow : public QMainWindow
{
    Q_OBJECT

public:
    /// `executableDirectory` ends with "/": the settings file and the letter sounds live there.
    /// Announcements play through `player` and key what `makeTransmitter` makes; without it,
    /// nothing is keyed. The schedule keeps to `now`, by default the monotonic clock.
    HostWindow(std::string executableDirectory, SoundPlayer& player,
               AnnouncementRunner::TransmitterFactory makeTransmitter = {}, StationIdentifier::Now now = {},
               QWidget* parent = nullptr);
    ~HostWindow() override;

    /// Reads every host setting and, on the first run, asks for the call sign. False when the
    /// host is to end at once (nothing written, the window never shown).
    bool startUp();

    const IdScheduler& schedule() const { return m_station.schedule(); }
    const std::string& callSign() const { return m_station.callSign(); }
    bool isAnnouncing() const { return m_station.isAnnouncing(); }
    /// The longest that closing waits for the transmitter to be unkeyed before it stores the
    /// settings.
    static constexpr std::chrono::milliseconds kUnkeyWaitOnClose{1000};
    /// What went wrong with the last announcement's sound, keying or log line; empty when it went out.
    QString stationFault() const;

public slots:
    void turnOn();
    void turnOff();
    void reset();
    void chooseUserDefined();
    void chooseTenMinutes();
    /// Identifies only around the station's own transmissions, or at every interval again.
    void chooseActivity(bool activity);
    void chooseVoice();
    void chooseCw();
    void chooseFile();
    void selectWaveFile();
    void changeCallSign();
    void selectFont();
    void chooseSoundDevice();
    void chooseTransmitter();
    /// How the operator's transmissions and a busy channel are sensed, with live lamps.
    void chooseSensing();
    /// Whose rules for identifying the station the host follows.
    void chooseRules();
    void chooseCwStyle();
    void showIdLog();
    void showAbout();
    void restoreFromTray();
    void testSound();
    /// The schedule looks at the time: the count goes on and an ID may start. The window's one
    /// timer calls it when the schedule next has something to do.
    void wake();

signals:
    /// The main window has closed: the host ends, even when it was hidden in the tray.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CallSignLabel* callSignLabel = nullptr;
    QProgressBar* progressBar = nullptr;
    QAction *onAction = nullptr, *offAction = nullptr;
    QAction *userDefinedAction = nullptr, *tenMinutesAction = nullptr, *activityAction = nullptr;
    QAction *voiceAction = nullptr, *cwAction = nullptr, *fileAction = nullptr;
    QAction *testSoundAction = nullptr, *waveFileAction = nullptr, *callSignAction = nullptr,
            *fontAction = nullptr, *soundDeviceAction = nullptr, *transmitterAction = nullptr,
            *cwStyleAction = nullptr, *idLogAction = nullptr, *sensingAction = nullptr, *rulesAction = nullptr;
    QAction *aboutAction = nullptr, *exitAction = nullptr, *resetAction = nullptr;
    /// Wakes the schedule at its next second, or deadline.
    QTimer* wakeTimer = nullptr;
    /// Made the first time each opens; null until then.
    BeaconTimeDialog* beaconTimeDialog = nullptr;
    AboutDialog* aboutDialog = nullptr;
    TrayIcon* tray = nullptr;

    void buildMenus();
    void buildTray();
    BeaconTimeDialog* openedBeaconTimeDialog();
    QAction* addCommand(QMenu* menu, const char* name, const QString& caption, void (HostWindow::*command)());
    /// Runs a command; whatever it raises goes to the error box, and the menus then show the
    /// choices as they are (a radio item Qt checked by itself is put right).
    void run(void (HostWindow::*command)());
    void setSoundType(SoundType type);
    /// Sets the timer for the schedule's next wake.
    void armWake();
    void onStationRead(const StationReading& reading, const QString& problem);
    void onAnnouncementFinished(int number, const AnnouncementReport& report);
    void onKeyingChanged(bool maybeKeyed, const QString& why);

    void onSensed(StationIdentifier::Sensed what, std::optional<bool> value, const QString& problem);
    /// Brings the menus' check marks, the watches on the station and the progress bar in line
    /// with the model.
    void showCycle();
    void showProgress();
    /// The title bar reports the ID's state; it reads "Tavrix" until the first command.
    void showStateLine();
    /// The tray's tooltip: the seconds to the next identification, and any fault.
    void showTrayStatus();

    SoundPlayer& m_player; ///< for the dialogs' Test sounds
    std::unique_ptr<AnnouncementRunner> m_runner;
    StationIdentifier m_station;
    std::unique_ptr<IdLogWriter> m_logWriter;
    StationSenses* m_senses = nullptr;
    QString m_lastWavePath; // where the file dialog opens, for this run
};

} // namespace tavrix
