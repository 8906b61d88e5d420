// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostWindow.h"

#include "AboutDialog.h"
#include "BeaconTimeDialog.h"
#include "CallSignPrompt.h"
#include "PreciseTicker.h"
#include "ProgramItems.h"
#include "CwDialog.h"
#include "IdLogWindow.h"
#include "SoundDeviceDialog.h"
#include "TransmitterDialog.h"
#include "TrayIcon.h"
#include "core/AnnouncementPlan.h"
#include "core/Error.h"
#include "core/HostSettings.h"
#include "core/IdLog.h"
#include "core/IdPolicy.h"
#include "core/SettingsKeys.h"
#include "suite/Dialogs.h"
#include "suite/ErrorBox.h"
#include "suite/QtText.h"
#include "suite/WindowPlacement.h"
#include "suite/X11Windows.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <thread>
#include <utility>

namespace tavrix {

namespace keys = settings;
using namespace std::chrono_literals;

namespace {

/// Plays a dialog's Test sound on `output`. It plays on a thread of its own while the window goes
/// on answering; the dialog's Test button stays off until it ends.
std::optional<std::string> playForADialog(SoundPlayer& player, Samples sound, const SoundOutput& output)
{
    std::optional<std::string> fault;
    QEventLoop waiting;
    std::thread tone([&] {
        fault = player.play({std::move(sound)}, {output});
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec();
    tone.join();
    return fault;
}

} // namespace

HostWindow::HostWindow(std::string executableDirectory, SoundPlayer& player,
                       AnnouncementRunner::TransmitterFactory makeTransmitter, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_executableDirectory(std::move(executableDirectory)),
      m_settings(keys::hostSettingsPath(m_executableDirectory)), m_player(player)
{
    if (!makeTransmitter)
        makeTransmitter = [](const TransmitterSettings&) { return std::make_unique<NoTransmitter>(); };
    m_runner = std::make_unique<AnnouncementRunner>(player, std::move(makeTransmitter));
    connect(m_runner.get(), &AnnouncementRunner::finished, this,
            [this](int job, const AnnouncementReport& report) {
                ui::guarded(this, [&] { onAnnouncementFinished(job, report); });
            });
    connect(m_runner.get(), &AnnouncementRunner::stationRead, this,
            [this](const StationReading& reading, const QString& problem) {
                ui::guarded(this, [&] { onStationRead(reading, problem); });
            });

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

    callSignLabel = new QLabel(panel);
    callSignLabel->setObjectName(QStringLiteral("callSignLabel"));
    callSignLabel->setGeometry(9, 9, 272, 64);
    callSignLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(36);
    callSignLabel->setFont(font);

    progressBar = new QProgressBar(panel);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setGeometry(8, 81, 273, 7);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);

    beaconTicker = new PreciseTicker(1000ms, this);
    beaconTicker->setObjectName(QStringLiteral("beaconTicker"));
    tenMinuteTicker = new PreciseTicker(1000ms, this);
    tenMinuteTicker->setObjectName(QStringLiteral("tenMinuteTicker"));
    connect(beaconTicker, &PreciseTicker::tick, this,
            [this] { ui::guarded(this, [this] { onBeaconTick(); }); });
    connect(tenMinuteTicker, &PreciseTicker::tick, this,
            [this] { ui::guarded(this, [this] { onTenMinuteTick(); }); });

    buildTray();
    buildMenus();
    setFixedSize(290, 98 + menuBar()->sizeHint().height());
    // The beacon time and about boxes are made the first time they open: made here, they would
    // load their own fonts at every start while nobody looks at them.
}

BeaconTimeDialog* HostWindow::openedBeaconTimeDialog()
{
    if (!beaconTimeDialog) {
        beaconTimeDialog = new BeaconTimeDialog(
            [this] {
                return m_settings.readInteger(keys::kSection, keys::BeaconTime.name,
                                              keys::kBeaconTimeDialogDefault);
            },
            [this](int seconds) {
                m_cycle.setBeaconTime(seconds);
                keys::write(m_settings, keys::BeaconTime, seconds);
                m_cycle.acceptBeaconTime(seconds);
                showProgress();
            },
            this);
    }
    return beaconTimeDialog;
}

HostWindow::~HostWindow()
{
    // The runner unkeys and ends its thread before anything it reports to goes.
    m_runner->disconnect(this);
    m_runner.reset();
}

void HostWindow::showEvent(QShowEvent* event)
{
    // Another start of the host finds this window by its class and leaves. Named only now, as the
    // window is mapped: a native window created before start-up placed it would take the stored
    // frame position for the client's, and the window would creep up by its title bar.
    ui::setWindowClass(this, windowclass::kHost);
    QMainWindow::showEvent(event);
}

QAction* HostWindow::addCommand(QMenu* menu, const char* name, const QString& caption,
                                void (HostWindow::*command)())
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, command] { run(command); });
    return action;
}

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
    cwStyleAction = addCommand(settingsMenu, "cwStyleAction", QStringLiteral("CW S&peed and Pitch..."),
                               &HostWindow::chooseCwStyle);
    idLogAction = addCommand(settingsMenu, "idLogAction", QStringLiteral("ID &Log..."), &HostWindow::showIdLog);
    settingsMenu->addSeparator();
    aboutAction = addCommand(settingsMenu, "aboutAction", QStringLiteral("&About"), &HostWindow::showAbout);
    exitAction = settingsMenu->addAction(QStringLiteral("E&xit"));
    exitAction->setObjectName(QStringLiteral("exitAction"));
    connect(exitAction, &QAction::triggered, this, &QWidget::close);

    QMenu* programs = bar->addMenu(QStringLiteral("&Programs"));
    programs->setObjectName(QStringLiteral("programsMenu"));
    programs->menuAction()->setStatusTip(QStringLiteral("Access Extra Programs"));
    programs->menuAction()->setToolTip(QStringLiteral("Access Extra Programs"));
    addProgramItems(programs, this, m_executableDirectory, QStringLiteral("Item"));

    resetAction = bar->addAction(QStringLiteral("R&eset"));
    resetAction->setObjectName(QStringLiteral("resetAction"));
    resetAction->setStatusTip(QStringLiteral("If it's Off turn it On, if it's On Reset it..."));
    resetAction->setToolTip(resetAction->statusTip());
    connect(resetAction, &QAction::triggered, this, [this] { run(&HostWindow::reset); });

    showCycle();
}

void HostWindow::buildTray()
{
    tray = new TrayIcon(this, m_executableDirectory);
    connect(tray->onAction, &QAction::triggered, this, [this] { run(&HostWindow::turnOn); });
    connect(tray->offAction, &QAction::triggered, this, [this] { run(&HostWindow::turnOff); });
    connect(tray->resetAction, &QAction::triggered, this, [this] { run(&HostWindow::reset); });
    connect(tray->exitAction, &QAction::triggered, this, &QWidget::close);
    connect(tray, &TrayIcon::restoreRequested, this, &HostWindow::restoreFromTray);
}

bool HostWindow::startUp()
{
    bool keepRunning = true;
    // An error in a step (a refused write, a bad style text) is shown and skips the steps after
    // it; the host then runs with what the steps before it set.
    ui::guarded(this, [&] {
        HostSettings stored = HostSettings::read(m_settings);
        if (stored.callSign.empty()) {
            const auto entered = callsignprompt::askFirst();
            if (!entered) {
                keepRunning = false;
                return;
            }
            keys::write(m_settings, keys::CallSign, *entered);
            stored.callSign = *entered;
        }
        // Announcements have the call sign even when a later step fails.
        m_callSign = stored.callSign;
        m_output = SoundOutput::read(m_settings);
        m_keying = TransmitterSettings::read(m_settings);
        m_cwStyle = readCwStyle(m_settings);
        m_identification = IdentificationSettings::read(m_settings);
        m_cycle.setBeaconTime(stored.beaconTime);
        if (stored.interval)
            m_cycle.chooseInterval(*stored.interval);
        if (stored.idOn)
            turnOn();
        else
            turnOff();
        ui::moveToStoredPlace(this, stored.left, stored.top);
        applyStoredFont(stored.font);

        m_cycle.setSoundType(stored.soundType);
        showCycle();
        showStateLine();
        m_waveFile = stored.waveFile;
        alignCount();
        callSignLabel->setText(QString::fromStdString(m_callSign));
    });
    return keepRunning;
}

void HostWindow::applyStoredFont(const CallSignFont& stored)
{
    QFont font = callSignLabel->font();
    if (stored.color) {
        QPalette palette = callSignLabel->palette();
        palette.setColor(QPalette::WindowText,
                         QColor(stored.color->red, stored.color->green, stored.color->blue));
        callSignLabel->setPalette(palette);
    }
    if (stored.size.unit == FontSize::Unit::Points)
        font.setPointSize(stored.size.value);
    else if (stored.size.unit == FontSize::Unit::Pixels)
        font.setPixelSize(stored.size.value);
    font.setFamily(QString::fromStdString(stored.family));
    callSignLabel->setFont(font);
    // A style text that cannot be read is reported with the font shown as far as it got.
    const FontStyles styles = textToStyleSet(stored.styleText);
    font.setBold(styles.bold);
    font.setItalic(styles.italic);
    font.setUnderline(styles.underline);
    font.setStrikeOut(styles.strikeOut);
    callSignLabel->setFont(font);
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    stopAnnouncement();
    // A refused write is shown, and the host closes all the same: the operator asked it to.
    ui::guarded(this, [this] { HostSettings::writeChoices(m_settings, m_cycle, y(), x()); });
    event->accept();
    emit closed();
}

void HostWindow::turnOn()
{
    const bool wasOn = m_cycle.isOn();
    m_cycle.on();
    if (!wasOn) {
        restartSchedule();
        alignCount();
    }
    tray->showPicture(true);
    showCycle();
    showStateLine();
}

void HostWindow::turnOff()
{
    stopAnnouncement();
    m_cycle.off();
    restartSchedule();
    tray->showPicture(false);
    showCycle();
    showStateLine();
}

void HostWindow::reset()
{
    // The count starts again from 0, and so does the second grid of its ticks.
    beaconTicker->stop();
    tenMinuteTicker->stop();
    stopAnnouncement();
    m_cycle.reset();
    restartSchedule();
    alignCount();
    tray->showPicture(true);
    showCycle();
    showStateLine();
}

void HostWindow::chooseUserDefined()
{
    m_cycle.userDefine();
    showCycle();
    showStateLine();
    openedBeaconTimeDialog()->exec();
}

void HostWindow::chooseTenMinutes()
{
    m_cycle.tenMinutes();
    showCycle();
    showStateLine();
}

void HostWindow::chooseActivity(bool activity)
{
    m_identification.activity = activity;
    keys::write(m_settings, keys::IdMode, activity ? "Activity" : "Interval");
    restartSchedule();
    showCycle();
}

void HostWindow::chooseVoice()
{
    setSoundType(SoundType::Voice);
}

void HostWindow::chooseCw()
{
    setSoundType(SoundType::Cw);
}

void HostWindow::chooseFile()
{
    if (!m_waveFile.empty()) {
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
    m_lastWavePath = *path;
    m_waveFile = path->toStdString();
    keys::write(m_settings, keys::WavFile, m_waveFile);
    chooseFile();
}

void HostWindow::changeCallSign()
{
    m_callSign = keys::read(m_settings, keys::CallSign);
    const auto chosen = callsignprompt::askChange(this, m_callSign, callSignLabel->text());
    if (!chosen)
        return;
    m_callSign = *chosen;
    callSignLabel->setText(QString::fromStdString(m_callSign));
    keys::write(m_settings, keys::CallSign, m_callSign);
}

void HostWindow::showFont(const QFont& font, const QColor& color)
{
    callSignLabel->setFont(font);
    QPalette palette = callSignLabel->palette();
    palette.setColor(QPalette::WindowText, color);
    callSignLabel->setPalette(palette);
}

void HostWindow::selectFont()
{
    const ui::Dialogs::FontChoice current{callSignLabel->font(),
                                          callSignLabel->palette().color(QPalette::WindowText)};
    // Apply shows the font on the call sign and stores nothing.
    const auto chosen =
        ui::dialogs().chooseFont(this, current, [this](const ui::Dialogs::FontChoice& choice) {
            showFont(choice.font, choice.color);
        });
    if (!chosen)
        return;
    showFont(chosen->font, chosen->color);
    const QFont& font = chosen->font;
    HostSettings::writeFont(m_settings, font.family().toStdString(),
                            storedFontSize(font.pointSize(), font.pixelSize()),
                            {chosen->color.red(), chosen->color.green(), chosen->color.blue()},
                            {font.bold(), font.italic(), font.underline(), font.strikeOut()});
}

void HostWindow::chooseSoundDevice()
{
    SoundDeviceDialog dialog(
        m_output, soundDevices(),
        [this](const SoundOutput& output) { return playForADialog(m_player, makeTone(1000.0, 600ms), output); },
        this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_output = dialog.output();
    m_output.write(m_settings);
}

void HostWindow::chooseTransmitter()
{
    TransmitterDialog dialog(m_keying, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_keying = dialog.settings();
    m_keying.write(m_settings);
    restartSchedule();
}

void HostWindow::chooseCwStyle()
{
    CwDialog dialog(
        m_cwStyle,
        [this](const CwStyle& style) { return playForADialog(m_player, synthesizeCw(m_callSign, style), m_output); },
        this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_cwStyle = dialog.style();
    writeCwStyle(m_settings, m_cwStyle);
}

void HostWindow::showIdLog()
{
    IdLogWindow window(m_executableDirectory + std::string(idlog::kFileName), this);
    window.exec();
}

void HostWindow::showAbout()
{
    if (!aboutDialog)
        aboutDialog = new AboutDialog(this);
    aboutDialog->exec();
}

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
        for (QDialog* box : {static_cast<QDialog*>(aboutDialog), static_cast<QDialog*>(beaconTimeDialog)})
            if (box)
                box->reject();
        QTimer::singleShot(0, this, &QWidget::hide);
    }
}

void HostWindow::setSoundType(SoundType type)
{
    m_cycle.setSoundType(type);
    showCycle();
    showStateLine();
}

void HostWindow::testSound()
{
    // A new test replaces whatever plays; an identification cut short counts as given.
    if (isAnnouncing() && m_announcementReason)
        m_schedule.given(m_announcementStart);
    startAnnouncement(std::nullopt);
}

void HostWindow::onBeaconTick()
{
    onTick(IntervalTimer::Beacon);
}

void HostWindow::onTenMinuteTick()
{
    onTick(IntervalTimer::TenMinutes);
}

void HostWindow::onTick(IntervalTimer timer)
{
    // The count stands still while an announcement plays; the ticks missed meanwhile are not
    // made up, but for one that counts when it ends, so that the next announcement keeps the
    // interval from this one's start.
    if (isAnnouncing()) {
        m_missedTick = timer;
        return;
    }
    const auto due = m_schedule.tick(timer, std::chrono::steady_clock::now());
    showProgress();
    if (due) {
        startAnnouncement(due->reason, due->channel);
        return;
    }
    // A warning ahead of the identification, so that the operator can finish a sentence first.
    if (const auto left = m_schedule.warning(std::chrono::steady_clock::now()))
        tray->notify(QStringLiteral("Identifying in %1 seconds").arg(*left));
}

void HostWindow::onStationRead(const StationReading& reading, const QString& problem)
{
    if (!m_cycle.isOn() || isAnnouncing())
        return;
    const QString fault = problem.isEmpty() ? QString() : QStringLiteral("Reading the rig failed: ") + problem;
    if (fault != m_rigFault) {
        m_rigFault = fault;
        showStateLine();
    }
    if (const auto due = m_schedule.reading(std::chrono::steady_clock::now(), problem.isEmpty(), reading.transmitting,
                                            reading.channelBusy.value_or(false)))
        startAnnouncement(due->reason, due->channel);
}

void HostWindow::restartSchedule()
{
    m_schedule.restart(m_identification, m_keying.readsRig());
    // A rig no longer read, or read anew, has no fault until a reading says so.
    if (!m_rigFault.isEmpty()) {
        m_rigFault.clear();
        showStateLine();
    }
    std::optional<TransmitterSettings> watched;
    if (m_cycle.isOn() && m_keying.readsRig())
        watched = m_keying;
    m_runner->watch(watched);
}

void HostWindow::startAnnouncement(std::optional<IdPolicy::Reason> reason, std::string channel)
{
    std::vector<Sound> sounds;
    if (m_cycle.soundType() == SoundType::Cw && m_cwStyle) {
        sounds.emplace_back(synthesizeCw(m_callSign, *m_cwStyle));
    } else {
        for (const std::string& file :
             announcementFiles(m_cycle.soundType(), m_callSign, m_executableDirectory, m_waveFile))
            sounds.emplace_back(findIgnoringCase(file));
    }
    m_announcementReason = reason;
    m_announcementTime = std::time(nullptr);
    m_announcementStart = std::chrono::steady_clock::now();
    m_announcementChannel = std::move(channel);
    m_announcement = m_runner->start({std::move(sounds), m_output, m_keying});
}

void HostWindow::stopAnnouncement()
{
    if (!isAnnouncing())
        return;
    m_runner->stop();
    // What the stopped announcement reports later changes nothing: the command that stopped it
    // has said how the cycle goes on.
    m_announcement = 0;
    m_missedTick = IntervalTimer::None;
}

void HostWindow::onAnnouncementFinished(int job, const AnnouncementReport& report)
{
    if (job != m_announcement)
        return;
    m_announcement = 0;
    if (m_announcementReason) {
        m_schedule.given(m_announcementStart);
        alignCount();
        showProgress();
    }
    QStringList faults;
    if (report.soundError)
        faults << ui::toQString(*report.soundError);
    if (report.keying == AnnouncementReport::Keying::Failed)
        faults << QStringLiteral("Keying failed: ") + ui::toQString(report.keyingError);
    logAnnouncement(report);
    if (!m_logFault.isEmpty())
        faults << m_logFault;
    m_stationFault = faults.join(QLatin1Char(' '));
    showStateLine();
    // A test is the operator's own question: a sound that did not go out is answered in a box.
    // During the cycle the state line and the tray say it, without a box over the operator's work.
    if (!m_announcementReason && report.soundError)
        ui::showErrorBox(this, *report.soundError);
    // Last: the tick may start the next announcement at once, and this one is told of above.
    if (const IntervalTimer missed = std::exchange(m_missedTick, IntervalTimer::None); missed != IntervalTimer::None)
        onTick(missed);
}

void HostWindow::logAnnouncement(const AnnouncementReport& report)
{
    IdLogEntry entry;
    entry.time = m_announcementTime;
    entry.callSign = m_callSign;
    entry.sound = m_cycle.soundType() == SoundType::Cw     ? "CW"
                  : m_cycle.soundType() == SoundType::File ? "File"
                                                           : "Voice";
    entry.reason = !m_announcementReason                              ? "test"
                   : *m_announcementReason == IdPolicy::Reason::Closing ? "closing"
                                                                        : "interval";
    switch (report.keying) {
    case AnnouncementReport::Keying::None:
        entry.keying = "none";
        break;
    case AnnouncementReport::Keying::Keyed:
        entry.keying = "keyed";
        break;
    case AnnouncementReport::Keying::Failed:
        entry.keying = "failed: " + report.keyingError;
        break;
    }
    entry.channel = m_announcementChannel;
    // A log that cannot be written is reported with the other faults, without a box.
    m_logFault.clear();
    try {
        idlog::append(m_executableDirectory + std::string(idlog::kFileName), entry);
    } catch (const Error& error) {
        m_logFault = ui::toQString(error.what());
    }
}

void HostWindow::alignCount()
{
    if (!m_identification.align || !m_cycle.isOn())
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const IntervalTimer running = m_cycle.runningTimer();
    const int length = running == IntervalTimer::Beacon ? m_cycle.beaconTime() : IdCycle::kTenMinutes;
    m_cycle.countFrom(secondsIntoAlignedInterval(local.tm_min * 60 + local.tm_sec, length));
}

void HostWindow::showTrayStatus()
{
    QString next;
    if (isAnnouncing())
        next = QStringLiteral("Identifying now");
    else if (m_schedule.waiting())
        next = QStringLiteral("ID waiting for a clear channel");
    else if (const auto seconds = m_schedule.secondsToNext(std::chrono::steady_clock::now()))
        next = QStringLiteral("Next ID in %1 s").arg(*seconds);
    else if (m_cycle.isOn() && m_schedule.activity())
        next = QStringLiteral("Next ID: idle, until the station transmits");
    tray->showStatus({next, faultLine()});
}

void HostWindow::showCycle()
{
    onAction->setChecked(m_cycle.isOn());
    offAction->setChecked(!m_cycle.isOn());
    userDefinedAction->setChecked(m_cycle.interval() == Interval::UserDefined);
    tenMinutesAction->setChecked(m_cycle.interval() == Interval::TenMinutes);
    // Activity mode needs a rig that tells when the station transmits.
    const bool rig = m_keying.readsRig();
    activityAction->setEnabled(rig);
    activityAction->setChecked(m_schedule.activity());
    activityAction->setText(rig ? QStringLiteral("&Activity")
                                : QStringLiteral("&Activity (needs a rig: Settings > Transmitter...)"));
    m_schedule.intervalChanged();
    voiceAction->setChecked(m_cycle.soundType() == SoundType::Voice);
    cwAction->setChecked(m_cycle.soundType() == SoundType::Cw);
    fileAction->setChecked(m_cycle.soundType() == SoundType::File);
    tray->showCheckMarks(m_cycle.isOn());

    // A timer that already runs goes on without restarting.
    const IntervalTimer running = m_cycle.runningTimer();
    for (auto [ticker, which] : {std::pair{beaconTicker, IntervalTimer::Beacon},
                                 std::pair{tenMinuteTicker, IntervalTimer::TenMinutes}}) {
        if (running == which)
            ticker->start();
        else
            ticker->stop();
    }
    showProgress();
}

void HostWindow::showProgress()
{
    if (m_schedule.activity()) {
        // Full as the next identification comes; empty while the station is idle.
        const int length = m_schedule.intervalLength();
        const auto left = m_schedule.secondsToNext(std::chrono::steady_clock::now());
        progressBar->setRange(0, length);
        progressBar->setValue(left ? length - std::min(*left, length) : 0);
        showTrayStatus();
        return;
    }
    const int maximum = m_cycle.progressMaximum();
    const int position = m_cycle.progressPosition();
    // A count above the maximum shows full; so does any count against a beacon time of 0.
    if (maximum <= 0) {
        progressBar->setRange(0, 1);
        progressBar->setValue(position > 0 ? 1 : 0);
    } else {
        progressBar->setRange(0, maximum);
        progressBar->setValue(std::clamp(position, 0, maximum));
    }
    showTrayStatus();
}

void HostWindow::showStateLine()
{
    const QString state = ui::toQString(m_cycle.stateLine());
    const QString faults = faultLine();
    setWindowTitle(faults.isEmpty() ? state : state + QStringLiteral(" - ") + faults);
    showTrayStatus();
}

QString HostWindow::faultLine() const
{
    QStringList faults;
    for (const QString& fault : {m_stationFault, m_rigFault})
        if (!fault.isEmpty())
            faults << fault;
    return faults.join(QLatin1Char(' '));
}

} // namespace tavrix
