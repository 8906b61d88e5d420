// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/SoundPlayer.h"
#include "core/IdCycle.h"
#include "core/SettingsFile.h"

#include <QMainWindow>
#include <string>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressBar;
class QSystemTrayIcon;

namespace tavrix {

class PreciseTicker;
class TAboutFRM;
class TbeForm;

/// The host's main window: the call sign in large letters over the ID cycle's progress bar,
/// the state of the ID in the title bar, and the menus that drive it.
class TIDMain1 : public QMainWindow
{
    Q_OBJECT

public:
    /// `executableDirectory` ends with "/": the settings file and the letter sounds live there.
    TIDMain1(std::string executableDirectory, SoundPlayer& player, QWidget* parent = nullptr);
    ~TIDMain1() override;

    /// The start-up: reads every host setting and, on the first run, asks for the call sign.
    /// False when the host is to end at once (nothing written, the window never shown).
    bool FormCreate();

    const IdCycle& cycle() const { return m_cycle; }
    const std::string& callSign() const { return m_callSign; }
    SettingsFile& settings() { return m_settings; }

    // Controls and menu items, named as the operator's menus and the tests know them.
    QLabel* Label1 = nullptr;
    QProgressBar* PB1 = nullptr;
    QAction *On1 = nullptr, *Off1 = nullptr, *UD1 = nullptr, *N10 = nullptr;
    QAction *Voice1 = nullptr, *CW1 = nullptr, *File1 = nullptr;
    QAction *TestSelectedSound1 = nullptr, *WaveFile1 = nullptr, *Callsign1 = nullptr, *Font1 = nullptr;
    QAction *About1 = nullptr, *Exit2 = nullptr, *Reset1 = nullptr;
    PreciseTicker* Timer = nullptr;
    PreciseTicker* Timer2 = nullptr;
    TbeForm* beForm = nullptr;
    TAboutFRM* AboutFRM = nullptr;
    QSystemTrayIcon* PGTrayIcon951 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction *On3 = nullptr, *Off3 = nullptr, *Reset2 = nullptr, *exit1 = nullptr;

public slots:
    void On1Click();
    void Off1Click();
    void Reset1Click();
    void UD1Click();
    void N10Click();
    void Voice1Click();
    void CW1Click();
    void File1Click();
    void WaveFile1Click();
    void CallSign1Click();
    void Font1Click();
    void About1Click();
    void PGTrayIcon951Click();
    void TestSelectedSound1Click();
    void TimerTimer();
    void Timer2Timer();

signals:
    /// The main window has closed: the host ends, even when it was hidden in the tray.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, void (TIDMain1::*handler)());
    void buildTray();
    void addProgramItems(QMenu* menu, bool tray);
    /// Runs a command; whatever it raises goes to the error box, and the menus then show the
    /// choices as they are (a radio item Qt checked by itself is put right).
    void command(void (TIDMain1::*handler)());
    bool firstRunDialogue();
    void applyStoredFont();
    void FormClose();

    /// Brings the menus' check marks, the timers and the progress bar in line with the ID model.
    void showCycle();
    void showProgress();
    /// The title bar reports the ID's state; it reads "Tavrix" until the first command.
    void showStateLine();
    /// The tray's picture follows the ID: on or off.
    void showTrayPicture(bool idOn);
    void onTick(IntervalTimer timer);
    void playAnnouncement();
    void setSoundType(SoundType type);

    std::string m_executableDirectory;
    SettingsFile m_settings;
    SoundPlayer& m_player;
    IdCycle m_cycle;
    std::string m_callSign;
    std::string m_waveFile;
    QString m_lastWavePath; // where the file dialog opens, for this run
};

} // namespace tavrix
