// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/AnnouncementRunner.h"
#include "audio/SoundPlayer.h"
#include "core/CwSynth.h"
#include "core/IdCycle.h"
#include "core/IdSchedule.h"
#include "core/SettingsFile.h"
#include "core/StationSettings.h"

#include <QMainWindow>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;

namespace tavrix {

struct CallSignFont;
class AboutDialog;
class BeaconTimeDialog;
class PreciseTicker;
class TrayIcon;

/// The host's main window: the call sign in large letters over the ID cycle's progress bar,
/// the state of the ID in the title bar, and the menus that drive it. Each command hands over
/// to the ID cycle and shows what it says.
class HostWindow : public QMainWindow
{
    Q_OBJECT

public:
    /// `executableDirectory` ends with "/": the settings file and the letter sounds live there.
    /// Announcements play through `player` and key what `makeTransmitter` makes; without it,
    /// nothing is keyed.
    HostWindow(std::string executableDirectory, SoundPlayer& player,
               AnnouncementRunner::TransmitterFactory makeTransmitter = {}, QWidget* parent = nullptr);
    ~HostWindow() override;

    /// Reads every host setting and, on the first run, asks for the call sign. False when the
    /// host is to end at once (nothing written, the window never shown).
    bool startUp();

    const IdCycle& cycle() const { return m_cycle; }
    const std::string& callSign() const { return m_callSign; }
    SettingsFile& settings() { return m_settings; }
    /// True from the start of an announcement until it has played or been stopped.
    bool isAnnouncing() const { return m_announcement != 0; }
    /// What went wrong with the last announcement's sound or keying; empty when it went out.
    const QString& stationFault() const { return m_stationFault; }

    QLabel* callSignLabel = nullptr;
    QProgressBar* progressBar = nullptr;
    QAction *onAction = nullptr, *offAction = nullptr;
    QAction *userDefinedAction = nullptr, *tenMinutesAction = nullptr, *activityAction = nullptr;
    QAction *voiceAction = nullptr, *cwAction = nullptr, *fileAction = nullptr;
    QAction *testSoundAction = nullptr, *waveFileAction = nullptr, *callSignAction = nullptr,
            *fontAction = nullptr, *soundDeviceAction = nullptr,
            *transmitterAction = nullptr, *cwStyleAction = nullptr, *idLogAction = nullptr;
    QAction *aboutAction = nullptr, *exitAction = nullptr, *resetAction = nullptr;
    PreciseTicker* beaconTicker = nullptr;
    PreciseTicker* tenMinuteTicker = nullptr;
    /// Made the first time each opens; null until then.
    BeaconTimeDialog* beaconTimeDialog = nullptr;
    AboutDialog* aboutDialog = nullptr;
    TrayIcon* tray = nullptr;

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
    void chooseCwStyle();
    void showIdLog();
    void showAbout();
    void restoreFromTray();
    void testSound();
    void onBeaconTick();
    void onTenMinuteTick();

signals:
    /// The main window has closed: the host ends, even when it was hidden in the tray.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void buildTray();
    BeaconTimeDialog* openedBeaconTimeDialog();
    QAction* addCommand(QMenu* menu, const char* name, const QString& caption, void (HostWindow::*command)());
    /// Runs a command; whatever it raises goes to the error box, and the menus then show the
    /// choices as they are (a radio item Qt checked by itself is put right).
    void run(void (HostWindow::*command)());
    void applyStoredFont(const CallSignFont& font);
    void showFont(const QFont& font, const QColor& color);

    /// Brings the menus' check marks, the timers and the progress bar in line with the ID model.
    void showCycle();
    void showProgress();
    /// The title bar reports the ID's state; it reads "Tavrix" until the first command.
    void showStateLine();
    void onTick(IntervalTimer timer);
    /// An identification for `reason`, or with none a test; `channel` says how the channel was
    /// when it began, for the log.
    void startAnnouncement(std::optional<IdPolicy::Reason> reason, std::string channel = "clear");
    /// Cuts the announcement that plays short and unkeys; the cycle goes on as the command
    /// that stopped it says.
    void stopAnnouncement();
    void onAnnouncementFinished(int job, const AnnouncementReport& report);
    void logAnnouncement(const AnnouncementReport& report);
    /// Starts the schedule of identifications afresh from the settings, and tells the runner
    /// which rig to read while the ID is on.
    void restartSchedule();
    void onStationRead(const StationReading& reading, const QString& problem);
    /// The faults of the last announcement and of the rig's reading, for the title and the tray.
    QString faultLine() const;
    /// With identifications aligned to the clock, the count goes on from the time past the
    /// interval's last whole multiple since the hour.
    void alignCount();
    /// The tray's tooltip: the seconds to the next identification, and any fault.
    void showTrayStatus();
    void setSoundType(SoundType type);

    std::string m_executableDirectory;
    SettingsFile m_settings;
    SoundPlayer& m_player;
    IdCycle m_cycle;
    SoundOutput m_output;
    TransmitterSettings m_keying;
    std::unique_ptr<AnnouncementRunner> m_runner;
    int m_announcement = 0; ///< the runner's number of the announcement that plays, or 0
    /// Of the announcement that plays: why, or nothing for a test.
    std::optional<IdPolicy::Reason> m_announcementReason;
    /// A tick that fell due while the announcement played: it counts once, as soon as it ends.
    IntervalTimer m_missedTick = IntervalTimer::None;
    QString m_stationFault;
    QString m_rigFault; ///< why the rig could not be read, until it can again
    IdSchedule m_schedule{m_cycle};
    std::chrono::steady_clock::time_point m_announcementStart;
    std::optional<CwStyle> m_cwStyle;
    IdentificationSettings m_identification;
    // Of the announcement under way, for its line in the log.
    std::time_t m_announcementTime = 0;
    std::string m_announcementChannel;
    QString m_logFault; ///< why the log could not be written, until it can again
    std::string m_callSign;
    std::string m_waveFile;
    QString m_lastWavePath; // where the file dialog opens, for this run
};

} // namespace tavrix
