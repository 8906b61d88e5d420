// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostWindow.h"

#include "AboutDialog.h"
#include "BeaconTimeDialog.h"
#include "CallSignLabel.h"
#include "CallSignPrompt.h"
#include "CwDialog.h"
#include "IdLogWindow.h"
#include "IdLogWriter.h"
#include "ProgramItems.h"
#include "RulesDialog.h"
#include "SoundDeviceDialog.h"
#include "StationSenses.h"
#include "StationSensingDialog.h"
#include "TransmitterDialog.h"
#include "TrayIcon.h"
#include "audio/TestTone.h"
#include "audio/SoundDevices.h"
#include "core/HostSettings.h"
#include "core/IdLog.h"
#include "suite/Dialogs.h"
#include "suite/ErrorBox.h"
#include "suite/QtText.h"
#include "suite/WindowPlacement.h"
#include "suite/X11Windows.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QMenuBar>
#include <QProgressBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <utility>

namespace tavrix {

using namespace std::chrono_literals;

namespace {

/// Without a way to key the transmitter, nothing is keyed.
AnnouncementRunner::TransmitterFactory orKeyingNothing(AnnouncementRunner::TransmitterFactory makeTransmitter)
{
    // Calling an empty std::function throws, so the runner is given a factory that can always be
    // called.
    if (makeTransmitter)
        return makeTransmitter;
    return [](const TransmitterSettings&) { return std::make_unique<NoTransmitter>(); };
}

} // namespace

// Wires the station's callbacks and the runner's signals to the window, then builds the window
// from the inside out. The order matters: the senses, the progress bar, the wake timer and the
// tray must exist before buildMenus(), whose last step shows the whole state and uses all of them.
// Nothing stored is applied yet; startUp() does that.
HostWindow::HostWindow(std::string executableDirectory, SoundPlayer& player,
                       AnnouncementRunner::TransmitterFactory makeTransmitter, StationIdentifier::Now now,
                       QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_player(player),
      m_runner(std::make_unique<AnnouncementRunner>(player, orKeyingNothing(std::move(makeTransmitter)))),
      m_station(std::move(executableDirectory), *m_runner,
                now ? std::move(now) : StationIdentifier::Now(StationIdentifier::Clock::now))
{
    m_station.overdue = [this] { tray->notify(QStringLiteral("Identification overdue")); };
    m_station.warned = [this](int seconds) {
        tray->notify(QStringLiteral("Identifying in %1 seconds").arg(seconds));
    };
    // A test is the operator's own question: a sound that did not go out is answered in a box.
    m_station.testFailed = [this](const std::string& error) {
        showStateLine();
        ui::showErrorBox(this, error);
    };
    // With the window as context, Qt delivers what the runner emits on its own thread through the
    // window's event queue, so the handlers touch the widgets on the right thread. Each handler is
    // guarded because an exception must not pass out through Qt's event loop.
    connect(m_runner.get(), &AnnouncementRunner::finished, this,
            [this](int number, const AnnouncementReport& report) {
                ui::guarded(this, [&] { onAnnouncementFinished(number, report); });
            });
    connect(m_runner.get(), &AnnouncementRunner::stationRead, this,
            [this](const StationReading& reading, const QString& problem) {
                ui::guarded(this, [&] { onStationRead(reading, problem); });
            });
    connect(m_runner.get(), &AnnouncementRunner::keyingChanged, this, [this](bool maybeKeyed, const QString& why) {
        ui::guarded(this, [&] { onKeyingChanged(maybeKeyed, why); });
    });
    connect(m_runner.get(), &AnnouncementRunner::guardChanged, this, [this](const QString& fault) {
        ui::guarded(this, [&] {
            if (m_station.guardChanged(fault.toStdString()))
                showStateLine();
        });
    });
    m_station.keyingAlarm = [this](const std::string& text) { tray->notify(ui::toQString(text)); };
    m_senses = new StationSenses(this);
    connect(m_senses, &StationSenses::sensed, this,
            [this](StationIdentifier::Sensed what, std::optional<bool> value, const QString& problem) {
                ui::guarded(this, [&] { onSensed(what, value, problem); });
            });
    // The log's lock may be held by another program for a while: its lines are written away from
    // this thread, and what became of them comes back here.
    m_logWriter = std::make_unique<IdLogWriter>(
        m_station.executableDirectory() + std::string(idlog::kFileName), [this](const std::string& fault) {
            // This callback runs away from the window's thread and must not touch the station or
            // the title there. The fault is copied into the queued call, as the reference may be
            // gone by the time it runs.
            QMetaObject::invokeMethod(
                this,
                [this, fault] {
                    m_station.logWritten(fault);
                    showStateLine();
                },
                Qt::QueuedConnection);
        });
    m_station.log = [this](const IdLogEntry& entry) { m_logWriter->append(entry); };

    setObjectName(QStringLiteral("hostWindow"));
    setWindowTitle(QStringLiteral("Tavrix"));
    QIcon icon;
    for (const char* name :
         {":/icons/mainicon.png", ":/icons/tavrix-48.png", ":/icons/tavrix-64.png", ":/icons/tavrix-128.png"})
        icon.addFile(QString::fromLatin1(name));
    setWindowIcon(icon);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setFixedSize(290, 98);
    setCentralWidget(panel);

    callSignLabel = new CallSignLabel(panel);
    callSignLabel->setGeometry(9, 9, 272, 64);

    progressBar = new QProgressBar(panel);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setGeometry(8, 81, 273, 7);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);

    wakeTimer = new QTimer(this);
    wakeTimer->setObjectName(QStringLiteral("wakeTimer"));
    // A single shot does not repeat by itself: each wake ends in showProgress(), which works out
    // the next wait and starts the timer again.
    wakeTimer->setSingleShot(true);
    wakeTimer->setTimerType(Qt::PreciseTimer);
    connect(wakeTimer, &QTimer::timeout, this, [this] { ui::guarded(this, [this] { wake(); }); });

    // The tray comes before the menus because buildMenus() ends in showCycle(), which sets the
    // tray's check marks and status.
    buildTray();
    buildMenus();
    // The height is that of the panel, 98, plus the menu bar, whose size hint is right only once
    // its menus are in it.
    setFixedSize(290, 98 + menuBar()->sizeHint().height());
    // The beacon time and about boxes are made the first time they open: made here, they would
    // load their own fonts at every start while nobody looks at them.
}

// Makes the dialog on first use and keeps it for the next time. Its two callbacks reach the
// station through the window, which as parent outlives it; accepting a time also redraws the bar
// and sets the next wake.
BeaconTimeDialog* HostWindow::openedBeaconTimeDialog()
{
    if (!beaconTimeDialog) {
        beaconTimeDialog = new BeaconTimeDialog([this] { return m_station.beaconTimeToPropose(); },
                                                [this](int seconds) {
                                                    m_station.acceptBeaconTime(seconds);
                                                    showProgress();
                                                },
                                                this);
    }
    return beaconTimeDialog;
}

// The order here must stay. The log writer goes last, because the posted events sent just before
// it can still append an entry, and append() would otherwise be called through an empty pointer.
HostWindow::~HostWindow()
{
    // The runner unkeys and ends its thread before anything it reports to goes. What it reported
    // last, such as the announcement the close stopped, is still heard, so that the log has it.
    m_runner.reset();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    m_logWriter.reset();
}

void HostWindow::showEvent(QShowEvent* event)
{
    // Another start of the host finds this window by its class and leaves. Named only now, as the
    // window is mapped: a native window created before start-up placed it would take the stored
    // frame position for the client's, and the window would creep up by its title bar.
    ui::setWindowClass(this, windowclass::kHost);
    QMainWindow::showEvent(event);
}

// Makes a menu item whose command goes through run(), so that an error is shown and the check
// marks are set right afterwards. The object name is what the item can be found by.
QAction* HostWindow::addCommand(QMenu* menu, const char* name, const QString& caption,
                                void (HostWindow::*command)())
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, command] { run(command); });
    return action;
}

// The state is shown outside the guard, so it also happens after a command that failed or was
// cancelled. Qt ticks a radio item as soon as it is clicked: choosing File and then cancelling the
// file box would leave File ticked while Voice is still in use, and showCycle() puts the tick
// back.
void HostWindow::run(void (HostWindow::*command)())
{
    ui::guarded(this, [&] { (this->*command)(); });
    showCycle();
}

void HostWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    auto submenu = [](QMenu* parent, const char* name, const QString& caption) {
        QMenu* menu = parent->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    // An action group is exclusive by default, so ticking one item clears the others. The window
    // owns the group.
    auto radioGroup = [this](std::initializer_list<QAction*> items) {
        auto* group = new QActionGroup(this);
        for (QAction* item : items) {
            item->setCheckable(true);
            group->addAction(item);
        }
    };

    QMenu* settingsMenu = bar->addMenu(QStringLiteral("&Settings"));
    settingsMenu->setObjectName(QStringLiteral("settingsMenu"));
    settingsMenu->menuAction()->setStatusTip(QStringLiteral("Access Settings"));
    settingsMenu->menuAction()->setToolTip(QStringLiteral("Access Settings"));

    QMenu* onOff = submenu(settingsMenu, "onOffMenu", QStringLiteral("&Turn On/Off"));
    offAction = addCommand(onOff, "offAction", QStringLiteral("O&ff"), &HostWindow::turnOff);
    onAction = addCommand(onOff, "onAction", QStringLiteral("&On"), &HostWindow::turnOn);
    radioGroup({offAction, onAction});

    QMenu* interval = submenu(settingsMenu, "intervalMenu", QStringLiteral("&Interval"));
    userDefinedAction = addCommand(interval, "userDefinedAction", QStringLiteral("User Define"),
                                   &HostWindow::chooseUserDefined);
    tenMinutesAction =
        addCommand(interval, "tenMinutesAction", QStringLiteral("10 Minutes"), &HostWindow::chooseTenMinutes);
    radioGroup({userDefinedAction, tenMinutesAction});
    interval->addSeparator();
    activityAction = interval->addAction(QStringLiteral("&Activity"));
    activityAction->setObjectName(QStringLiteral("activityAction"));
    activityAction->setCheckable(true);
    // Not made with addCommand(), because this item is a switch and its handler needs the new
    // state, which Qt passes after it has flipped the tick. As in run(), showCycle() follows
    // outside the guard and takes the tick back if the choice was refused.
    connect(activityAction, &QAction::triggered, this, [this](bool checked) {
        ui::guarded(this, [&] { chooseActivity(checked); });
        showCycle();
    });

    QMenu* soundType = submenu(settingsMenu, "soundTypeMenu", QStringLiteral("&Sound Type"));
    voiceAction = addCommand(soundType, "voiceAction", QStringLiteral("&Voice"), &HostWindow::chooseVoice);
    cwAction = addCommand(soundType, "cwAction", QStringLiteral("&CW"), &HostWindow::chooseCw);
    fileAction = addCommand(soundType, "fileAction", QStringLiteral("&File"), &HostWindow::chooseFile);
    radioGroup({voiceAction, cwAction, fileAction});

    testSoundAction =
        addCommand(settingsMenu, "testSoundAction", QStringLiteral("Test S&ound"), &HostWindow::testSound);
    waveFileAction = addCommand(settingsMenu, "waveFileAction", QStringLiteral("Select &Wav File"),
                                &HostWindow::selectWaveFile);
    callSignAction = addCommand(settingsMenu, "callSignAction", QStringLiteral("Change &Callsign"),
                                &HostWindow::changeCallSign);
    fontAction =
        addCommand(settingsMenu, "fontAction", QStringLiteral("Select &Font"), &HostWindow::selectFont);
    soundDeviceAction = addCommand(settingsMenu, "soundDeviceAction", QStringLiteral("Sound De&vice..."),
                                   &HostWindow::chooseSoundDevice);
    transmitterAction = addCommand(settingsMenu, "transmitterAction", QStringLiteral("T&ransmitter..."),
                                   &HostWindow::chooseTransmitter);
    sensingAction = addCommand(settingsMenu, "sensingAction", QStringLiteral("Station Se&nsing..."),
                               &HostWindow::chooseSensing);
    rulesAction = addCommand(settingsMenu, "rulesAction", QStringLiteral("R&ules..."), &HostWindow::chooseRules);
    cwStyleAction = addCommand(settingsMenu, "cwStyleAction", QStringLiteral("CW S&peed and Pitch..."),
                               &HostWindow::chooseCwStyle);
    idLogAction =
        addCommand(settingsMenu, "idLogAction", QStringLiteral("ID &Log..."), &HostWindow::showIdLog);
    settingsMenu->addSeparator();
    aboutAction = addCommand(settingsMenu, "aboutAction", QStringLiteral("&About"), &HostWindow::showAbout);
    exitAction = settingsMenu->addAction(QStringLiteral("E&xit"));
    exitAction->setObjectName(QStringLiteral("exitAction"));
    // Exit closes the window instead of quitting the application directly, so that closeEvent()
    // takes the station off the air and stores the choices. The tray's Exit goes the same way.
    connect(exitAction, &QAction::triggered, this, &QWidget::close);

    QMenu* programs = bar->addMenu(QStringLiteral("&Programs"));
    programs->setObjectName(QStringLiteral("programsMenu"));
    programs->menuAction()->setStatusTip(QStringLiteral("Access Extra Programs"));
    programs->menuAction()->setToolTip(QStringLiteral("Access Extra Programs"));
    addProgramItems(programs, this, m_station.executableDirectory(), QStringLiteral("Item"));

    resetAction = bar->addAction(QStringLiteral("R&eset"));
    resetAction->setObjectName(QStringLiteral("resetAction"));
    resetAction->setStatusTip(QStringLiteral("If it's Off turn it On, if it's On Reset it..."));
    resetAction->setToolTip(resetAction->statusTip());
    connect(resetAction, &QAction::triggered, this, [this] { run(&HostWindow::reset); });

    // Sets the ticks and the Activity caption from the station before the menus are first seen.
    showCycle();
}

void HostWindow::buildTray()
{
    tray = new TrayIcon(this, m_station.executableDirectory());
    tray->setObjectName(QStringLiteral("tray"));
    connect(tray->onAction, &QAction::triggered, this, [this] { run(&HostWindow::turnOn); });
    connect(tray->offAction, &QAction::triggered, this, [this] { run(&HostWindow::turnOff); });
    connect(tray->resetAction, &QAction::triggered, this, [this] { run(&HostWindow::reset); });
    connect(tray->exitAction, &QAction::triggered, this, &QWidget::close);
    connect(tray, &TrayIcon::restoreRequested, this, &HostWindow::restoreFromTray);
}

// Takes the stored settings into the station and the window, asking for a call sign first when
// there is none. Returns false only when the operator declined to give one; an error in a step
// still returns true.
bool HostWindow::startUp()
{
    bool keepRunning = true;
    // An error in a step (a refused write, a bad style text) is shown and skips the steps after
    // it; the host then runs with what the steps before it set.
    ui::guarded(this, [&] {
        HostSettings stored = HostSettings::read(m_station.settings());
        if (stored.callSign.empty()) {
            const auto entered = callsignprompt::askFirst();
            if (!entered) {
                keepRunning = false;
                return;
            }
            m_station.changeCallSign(entered->call.toStdString());
            m_station.changeDesignators(entered->prefix.toStdString(), entered->suffix.toStdString());
            // The settings were read before the question was asked, so the copy in hand still has
            // an empty call. It is filled in here because the steps below work from that copy.
            stored.callSign = entered->call.toStdString();
        }
        m_station.startUp(stored);
        tray->showPicture(m_station.schedule().isOn());
        showCycle();
        showStateLine();
        ui::moveToStoredPlace(this, stored.left, stored.top);
        callSignLabel->applyStored(stored.font);
        m_station.finishStartUp(stored);
        showCycle();
        showStateLine();
        callSignLabel->setText(QString::fromStdString(m_station.wholeId()));
    });
    return keepRunning;
}

// Runs for the window's close button and for both Exit items. The steps go from most to least
// urgent: no more wakes, the station quiet, a bounded wait for the unkeying, and only then the
// write, which may fail and open a box.
void HostWindow::closeEvent(QCloseEvent* event)
{
    // Off the air before anything is stored: neither a write that fails or waits, nor the box
    // that says so, leaves the station identifying or keyed. A rig that does not answer the
    // unkey in time is left to the runner's end and the guard.
    wakeTimer->stop();
    // The timer is stopped before this, so that no wake can start a new identification while the
    // close waits or a box is open.
    m_station.goQuiet();
    m_runner->quiet(std::chrono::steady_clock::now() + kUnkeyWaitOnClose);
    // A refused write is shown, and the host closes all the same: the operator asked it to.
    ui::guarded(this, [this] { m_station.storeChoices(y(), x()); });
    event->accept();
    emit closed();
}

// Reached from the menu and the tray alike through run(). The picture is changed here and not in
// showCycle(), so a new way of turning the station on or off has to set it too.
void HostWindow::turnOn()
{
    m_station.turnOn();
    tray->showPicture(true);
    showCycle();
    showStateLine();
}

void HostWindow::turnOff()
{
    m_station.turnOff();
    tray->showPicture(false);
    showCycle();
    showStateLine();
}

// Shows the picture for on without asking, since a reset also turns on a station that was off.
void HostWindow::reset()
{
    // The count starts again from 0, and so does the grid of its seconds.
    m_station.reset();
    tray->showPicture(true);
    showCycle();
    showStateLine();
}

// The interval is switched before the dialog opens, so cancelling the dialog leaves the
// user-defined interval chosen, with the time it had.
void HostWindow::chooseUserDefined()
{
    m_station.chooseInterval(Interval::UserDefined);
    showCycle();
    showStateLine();
    openedBeaconTimeDialog()->exec();
}

void HostWindow::chooseTenMinutes()
{
    m_station.chooseInterval(Interval::TenMinutes);
    showCycle();
    showStateLine();
}

void HostWindow::chooseActivity(bool activity)
{
    m_station.chooseActivity(activity);
    showCycle();
    showStateLine();
}

void HostWindow::chooseVoice()
{
    setSoundType(SoundType::Voice);
}

void HostWindow::chooseCw()
{
    setSoundType(SoundType::Cw);
}

// Without a wave file the sound type is left alone and the operator is sent to choose one.
// selectWaveFile() comes back here after a choice, so the two call each other until the station
// has a file or the file box is cancelled.
void HostWindow::chooseFile()
{
    if (m_station.hasWaveFile()) {
        setSoundType(SoundType::File);
        return;
    }
    ui::dialogs().message(this, ui::MessageKind::Information, QStringLiteral("Please Choose A WaveFile."),
                          ui::MessageButtons::Ok);
    selectWaveFile();
}

void HostWindow::selectWaveFile()
{
    const auto path = ui::dialogs().saveFileName(this, QStringLiteral("Wav Files (*.wav)"), m_lastWavePath);
    if (!path)
        return;
    // Remembered before the station takes the path, so the next file box starts from this choice
    // even if the station refuses it.
    m_lastWavePath = *path;
    m_station.chooseWaveFile(path->toStdString());
    chooseFile();
}

// The call is read again from the store and proposed with the designators in use, while the
// label's text serves as the ID now shown. askChange() returns nothing unless the operator
// confirmed a difference, so past the check there is something new to store.
void HostWindow::changeCallSign()
{
    const std::string stored = m_station.reloadCallSign();
    const auto chosen = callsignprompt::askChange(
        this,
        {QString::fromStdString(stored), QString::fromStdString(m_station.prefix()),
         QString::fromStdString(m_station.suffix())},
        callSignLabel->text());
    if (!chosen)
        return;
    callSignLabel->setText(chosen->prefix + chosen->call + chosen->suffix);
    m_station.changeCallSign(chosen->call.toStdString());
    m_station.changeDesignators(chosen->prefix.toStdString(), chosen->suffix.toStdString());
}

void HostWindow::selectFont()
{
    // Apply shows the font on the call sign and stores nothing.
    const auto chosen =
        ui::dialogs().chooseFont(this, callSignLabel->look(), [this](const ui::Dialogs::FontChoice& look) {
            callSignLabel->showLook(look);
        });
    if (!chosen)
        return;
    // Needed even though Apply shows a look as well: the operator may press OK without having
    // pressed Apply.
    callSignLabel->showLook(*chosen);
    const QFont& font = chosen->font;
    // A Qt font has its size either in points or in pixels, and the one not used reads -1. Both
    // are handed over so that storedFontSize() can work from the one that is set.
    HostSettings::writeFont(m_station.settings(), font.family().toStdString(),
                            storedFontSize(font.pointSize(), font.pixelSize()),
                            {chosen->color.red(), chosen->color.green(), chosen->color.blue()},
                            {font.bold(), font.italic(), font.underline(), font.strikeOut()});
}

// The test plays through the output picked in the dialog, which the station does not have yet.
// Only OK hands it over, so testing a device and then cancelling changes nothing.
void HostWindow::chooseSoundDevice()
{
    SoundDeviceDialog dialog(
        m_station.output(), soundDevices(),
        [this](const SoundOutput& output) {
            return playTestSound(m_player, makeTone(1000.0, 600ms), output);
        },
        this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_station.chooseOutput(dialog.output());
}

void HostWindow::chooseTransmitter()
{
    // The test keys as the announcements do, on their thread: guarded, and never while the
    // transmitter may be keyed.
    TransmitterDialog dialog(m_station.keying(), this,
                             [this](const TransmitterSettings& settings,
                                    std::function<void(std::optional<std::string>)> done) {
                                 return m_runner->testKeying(settings, 1s, std::move(done));
                             });
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Reached only after OK. A test works on the settings passed to it, so trying out a
    // transmitter does not change the one in use.
    m_station.chooseKeying(dialog.settings());
    // A rig added or taken away offers Activity mode or not.
    showCycle();
    showStateLine();
}

// Rests the host's own watches, lets the dialog watch in their place, and starts them again at the
// end through showCycle(). That must happen after Cancel too, which is why there is no early
// return here.
void HostWindow::chooseSensing()
{
    StationSensingDialog::CaptureDevices devices;
    for (const SoundDevice& device : captureDevices())
        devices.emplace_back(device.name, device.description);
    // The dialog watches the same lines and inputs: the host's own watches rest meanwhile, as
    // a sound card may be opened by one reader only.
    m_senses->watch(m_station.sensing(), false);
    StationSensingDialog dialog(m_station.sensing(), m_station.keying().readsRig(), std::move(devices),
                                StationSenses::probes(), this);
    ui::placeOverOwner(&dialog);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted)
        m_station.chooseSensing(dialog.settings());
    showCycle();
    showStateLine();
}

void HostWindow::chooseRules()
{
    RulesDialog dialog(m_station.idRules().chosen, this);
    ui::placeOverOwner(&dialog);
    // OK with no choice made counts as a cancel: the dereference below needs a value.
    if (dialog.exec() != QDialog::Accepted || !dialog.choice())
        return;
    m_station.chooseRules(*dialog.choice());
    showCycle();
    showStateLine();
}

// The test uses the whole ID and the output as they are when Test is pressed, with the style shown
// in the dialog, and nothing is stored until OK.
void HostWindow::chooseCwStyle()
{
    CwDialog dialog(
        m_station.cwStyle(),
        [this](const CwStyle& style) {
            return playTestSound(m_player, synthesizeCw(m_station.wholeId(), style), m_station.output());
        },
        this);
    const IdRules& rules = m_station.idRules();
    // With no rules chosen the warning is worded for the US, as it is when the US rules were
    // chosen outright. For other rules it says "Your rules". The limit itself comes from the rules
    // in force.
    dialog.setSpeedLimit(rules.cwWarnAboveWpm, !rules.chosen || rules.chosen == Administration::Us);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // An empty style is a choice as well: it means that the recorded letters play.
    m_station.chooseCwStyle(dialog.style());
}

// Opens the same file that the log writer appends to; the two paths are built alike and must stay
// so.
void HostWindow::showIdLog()
{
    IdLogWindow window(m_station.executableDirectory() + std::string(idlog::kFileName), this);
    window.exec();
}

// Made on first use and kept. Until then the pointer is null, which changeEvent() allows for.
void HostWindow::showAbout()
{
    if (!aboutDialog)
        aboutDialog = new AboutDialog(this);
    aboutDialog->exec();
}

// Undoes what minimizing did: shows the hidden window at its normal size, then raises it and asks
// for the focus, since showing alone can leave it behind other windows.
void HostWindow::restoreFromTray()
{
    showNormal();
    raise();
    activateWindow();
}

void HostWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimized, the host goes into the tray: its other windows close and the main window leaves
    // the screen and the task bar. Without a tray to come back from, it stays an ordinary
    // minimized window.
    if (event->type() == QEvent::WindowStateChange && isMinimized() &&
        QSystemTrayIcon::isSystemTrayAvailable()) {
        // Both boxes are made on first use, so either pointer may still be null. reject() ends a
        // running exec() as Cancel would, and does no harm to a box that is not open.
        for (QDialog* box : {static_cast<QDialog*>(aboutDialog), static_cast<QDialog*>(beaconTimeDialog)})
            if (box)
                box->reject();
        // Hiding waits until the event loop comes round again, so that the window is not hidden in
        // the middle of handling its own state change.
        QTimer::singleShot(0, this, &QWidget::hide);
    }
}

void HostWindow::setSoundType(SoundType type)
{
    m_station.chooseSoundType(type);
    showCycle();
    showStateLine();
}

// Returns without a result: a sound that fails comes back through the station's testFailed
// callback, which opens the error box.
void HostWindow::testSound()
{
    m_station.testSound();
}

// The timer's only handler. The station does what is due, and showProgress() then draws the new
// count and sets the next wake; without that call the single-shot timer would stay silent.
void HostWindow::wake()
{
    m_station.wake();
    showProgress();
}

// Starts the timer for the station's next wake, replacing a wait already running. No next wake
// stops it. It is called from showProgress(), so whatever changes the count also moves the wake.
void HostWindow::armWake()
{
    const auto next = m_station.nextWake();
    if (!next) {
        wakeTimer->stop();
        return;
    }
    // Rounded up so that the timer does not fire just before the moment it waits for: 12.3 ms
    // becomes 13, not 12.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - m_station.now());
    // Never waits longer than a second: a wake 2500 ms off is reached in steps of 1000, 1000 and
    // 500, each taking the time anew. A moment already past, say -30, becomes 0 and fires on the
    // next turn of the event loop. The clamp also keeps the count within an int.
    wakeTimer->start(int(std::clamp<std::int64_t>(wait.count(), 0, 1000)));
}

void HostWindow::onStationRead(const StationReading& reading, const QString& problem)
{
    // A reading may start an identification, or a communication that the bar and the tray
    // count down.
    if (m_station.reading(reading, problem.toStdString()))
        showStateLine();
    showProgress();
}

// Takes a sensed value, or none with the problem that prevented it. The title is redrawn only when
// the station says that its state changed, but the bar and the wake are always brought up to date.
void HostWindow::onSensed(StationIdentifier::Sensed what, std::optional<bool> value, const QString& problem)
{
    if (m_station.sensed(what, value, problem.toStdString()))
        showStateLine();
    showProgress();
}

void HostWindow::onAnnouncementFinished(int number, const AnnouncementReport& report)
{
    // The station gets the report first, since the bar, the next wake and the title are all read
    // back from it. The number tells it which announcement the report belongs to.
    m_station.finished(number, report);
    showProgress();
    showStateLine();
}

void HostWindow::onKeyingChanged(bool maybeKeyed, const QString& why)
{
    if (m_station.keyingChanged(maybeKeyed, why.toStdString()))
        showStateLine();
}

QString HostWindow::stationFault() const
{
    return ui::toQString(m_station.announcementFault());
}

// Gives the tray its two texts, the next identification and the fault. Both showProgress() and
// showStateLine() come through here, so neither text goes stale when only one of them is called.
void HostWindow::showTrayStatus()
{
    tray->showStatus({ui::toQString(m_station.nextIdentification()), ui::toQString(m_station.faultLine())});
}

// Copies the station's state to the menus, the tray and the watches, and can be called as often as
// wanted. The ticks are set with setChecked(), which does not emit triggered, so showing the state
// does not run the commands behind the items.
void HostWindow::showCycle()
{
    const IdScheduler& cycle = m_station.schedule();
    onAction->setChecked(cycle.isOn());
    offAction->setChecked(!cycle.isOn());
    userDefinedAction->setChecked(cycle.interval() == Interval::UserDefined);
    tenMinutesAction->setChecked(cycle.interval() == Interval::TenMinutes);
    // Activity mode needs something that tells when the operator transmits.
    const bool sensed = m_station.activityAvailable();
    // The item is greyed out when nothing senses transmissions, but its tick still follows the
    // stored choice, and the longer caption tells the operator where to set up the sensing.
    activityAction->setEnabled(sensed);
    activityAction->setChecked(m_station.activity());
    activityAction->setText(sensed ? QStringLiteral("&Activity")
                                   : QStringLiteral("&Activity (needs transmissions sensed: Settings > Station "
                                                    "Sensing...)"));
    voiceAction->setChecked(cycle.soundType() == SoundType::Voice);
    cwAction->setChecked(cycle.soundType() == SoundType::Cw);
    fileAction->setChecked(cycle.soundType() == SoundType::File);
    tray->showCheckMarks(cycle.isOn());
    // The watches run only while the station is on, and take the current sensing settings each
    // time. This call is also what restarts them after chooseSensing() has put them to rest.
    m_senses->watch(m_station.sensing(), cycle.isOn());
    showProgress();
}

void HostWindow::showProgress()
{
    const StationIdentifier::Progress progress = m_station.progress();
    // The range goes first: a progress bar ignores a value outside its range, so after a change
    // from 100 to 600 a value of 300 would be lost if it were set before.
    progressBar->setRange(0, progress.maximum);
    progressBar->setValue(progress.value);
    showTrayStatus();
    armWake();
}

// The title carries the state, so it can still be read in the task bar. Call this after whatever
// may change the state or its fault; showCycle() does not do it.
void HostWindow::showStateLine()
{
    setWindowTitle(ui::toQString(m_station.title()));
    showTrayStatus();
}

} // namespace tavrix
