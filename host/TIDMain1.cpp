// SPDX-License-Identifier: GPL-3.0-or-later
#include "TIDMain1.h"

#include "Launcher.h"
#include "PreciseTicker.h"
#include "TAboutFRM.h"
#include "TbeForm.h"
#include "core/AnnouncementPlan.h"
#include "core/CallSign.h"
#include "core/PackedColor.h"
#include "core/SettingsKeys.h"
#include "core/StyleText.h"
#include "core/TextCase.h"
#include "suite/Dialogs.h"
#include "suite/ErrorBox.h"
#include "suite/X11Windows.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>

namespace tavrix {

namespace keys = settings;
using namespace std::chrono_literals;

namespace {

constexpr auto kFirstRunWelcome =
    "Welcome to Tavrix.\n\nTavrix identifies your station on the air with your call sign, so it needs "
    "your call sign first. Press OK to enter it in the next box, or Cancel to exit.";
constexpr auto kCallSignPrompt = "Please Enter Your Callsign";

// The suite's programs, each with one item in the Programs menu and one in the tray menu.
struct LaunchItem
{
    const char* programsItem;
    const char* trayItem;
    const char* caption;
    const char* program;
};
constexpr LaunchItem kLaunchTable[] = {
    {"Sorpeli2", "Sorpeli1", "&Sorpeli", "sorpeli"},
    {"ERP2", "ERP1", "&ERP Calc", "erp"},
    {"UTC2", "UTC1", "&UTC Clock", "utc"},
    {"SWRCalc2", "SWRCalc1", "&SWR Calc", "swr"},
    {"Pomarit1", "Pomarit2", "&Horizon Calc", "pomarit"},
    {"g1", "OhmsLaw1", "&Ohms Law", "quellor"},
    {"HarmonicCalc1", "HarmonicCals1", "&Harmonic Calc", "mivune"},
};

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

TIDMain1::TIDMain1(std::string executableDirectory, SoundPlayer& player, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_executableDirectory(std::move(executableDirectory)),
      m_settings(keys::hostSettingsPath(m_executableDirectory)), m_player(player)
{
    setObjectName(QStringLiteral("IDMain1"));
    setWindowTitle(QStringLiteral("Tavrix"));
    QIcon icon;
    for (const char* name : {":/icons/mainicon.png", ":/icons/tavrix-48.png", ":/icons/tavrix-64.png",
                             ":/icons/tavrix-128.png"})
        icon.addFile(QString::fromLatin1(name));
    setWindowIcon(icon);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedSize(290, 98);
    setCentralWidget(panel);

    Label1 = new QLabel(panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(9, 9, 272, 64);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(36);
    Label1->setFont(font);

    PB1 = new QProgressBar(panel);
    PB1->setObjectName(QStringLiteral("PB1"));
    PB1->setGeometry(8, 81, 273, 7);
    PB1->setRange(0, 100);
    PB1->setValue(0);
    PB1->setTextVisible(false);

    Timer = new PreciseTicker(1000ms, this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer2 = new PreciseTicker(1000ms, this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    connect(Timer, &PreciseTicker::tick, this, [this] { ui::guarded(this, [this] { TimerTimer(); }); });
    connect(Timer2, &PreciseTicker::tick, this, [this] { ui::guarded(this, [this] { Timer2Timer(); }); });

    AboutFRM = new TAboutFRM(this);
    buildTray();
    buildMenus();
    setFixedSize(290, 98 + menuBar()->sizeHint().height());

    beForm = new TbeForm(
        [this] { return m_settings.readInteger(keys::kSection, keys::BeaconTime.name, keys::kBeaconTimeDialogDefault); },
        [this](int seconds) {
            m_cycle.setBeaconTime(seconds);
            keys::write(m_settings, keys::BeaconTime, seconds);
            m_cycle.acceptBeaconTime(seconds);
            showProgress();
        },
        this);
}

void TIDMain1::showEvent(QShowEvent* event)
{
    // Another start of the host finds this window by its class and leaves. Named only now, as the
    // window is mapped: a native window created before start-up placed it would take the stored
    // frame position for the client's, and the window would creep up by its title bar.
    ui::setWindowClass(this, "IDMain1", "TIDMain1");
    QMainWindow::showEvent(event);
}

TIDMain1::~TIDMain1() = default;

QAction* TIDMain1::addItem(QMenu* menu, const char* name, const QString& caption, void (TIDMain1::*handler)())
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (handler)
        connect(action, &QAction::triggered, this, [this, handler] { command(handler); });
    return action;
}

void TIDMain1::command(void (TIDMain1::*handler)())
{
    ui::guarded(this, [&] { (this->*handler)(); });
    showCycle();
}

void TIDMain1::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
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
    settingsMenu->setObjectName(QStringLiteral("Settings1"));
    settingsMenu->menuAction()->setStatusTip(QStringLiteral("Access Settings"));
    settingsMenu->menuAction()->setToolTip(QStringLiteral("Access Settings"));

    QMenu* onOff = submenu(settingsMenu, "OnOff1", QStringLiteral("&Turn On/Off"));
    Off1 = addItem(onOff, "Off1", QStringLiteral("O&ff"), &TIDMain1::Off1Click);
    On1 = addItem(onOff, "On1", QStringLiteral("&On"), &TIDMain1::On1Click);
    radioGroup({Off1, On1});

    QMenu* interval = submenu(settingsMenu, "SetTime1", QStringLiteral("&Interval"));
    UD1 = addItem(interval, "UD1", QStringLiteral("User Define"), &TIDMain1::UD1Click);
    N10 = addItem(interval, "N10", QStringLiteral("10 Minutes"), &TIDMain1::N10Click);
    radioGroup({UD1, N10});

    QMenu* soundType = submenu(settingsMenu, "ToggleSType", QStringLiteral("&Sound Type"));
    Voice1 = addItem(soundType, "Voice1", QStringLiteral("&Voice"), &TIDMain1::Voice1Click);
    CW1 = addItem(soundType, "CW1", QStringLiteral("&CW"), &TIDMain1::CW1Click);
    File1 = addItem(soundType, "File1", QStringLiteral("&File"), &TIDMain1::File1Click);
    radioGroup({Voice1, CW1, File1});

    TestSelectedSound1 = addItem(settingsMenu, "TestSelectedSound1", QStringLiteral("Test S&ound"),
                                 &TIDMain1::TestSelectedSound1Click);
    WaveFile1 = addItem(settingsMenu, "WaveFile1", QStringLiteral("Select &Wav File"), &TIDMain1::WaveFile1Click);
    Callsign1 = addItem(settingsMenu, "Callsign1", QStringLiteral("Change &Callsign"), &TIDMain1::CallSign1Click);
    Font1 = addItem(settingsMenu, "Font1", QStringLiteral("Select &Font"), &TIDMain1::Font1Click);
    settingsMenu->addSeparator()->setObjectName(QStringLiteral("N3"));
    About1 = addItem(settingsMenu, "About1", QStringLiteral("&About"), &TIDMain1::About1Click);
    Exit2 = addItem(settingsMenu, "Exit2", QStringLiteral("E&xit"), nullptr);
    connect(Exit2, &QAction::triggered, this, &QWidget::close);

    QMenu* programs = bar->addMenu(QStringLiteral("&Programs"));
    programs->setObjectName(QStringLiteral("Extras1"));
    programs->menuAction()->setStatusTip(QStringLiteral("Access Extra Programs"));
    programs->menuAction()->setToolTip(QStringLiteral("Access Extra Programs"));
    addProgramItems(programs, false);

    Reset1 = bar->addAction(QStringLiteral("R&eset"));
    Reset1->setObjectName(QStringLiteral("Reset1"));
    Reset1->setStatusTip(QStringLiteral("If it's Off turn it On, if it's On Reset it..."));
    Reset1->setToolTip(Reset1->statusTip());
    connect(Reset1, &QAction::triggered, this, [this] { command(&TIDMain1::Reset1Click); });

    showCycle();
}

void TIDMain1::addProgramItems(QMenu* menu, bool tray)
{
    for (const LaunchItem& item : kLaunchTable) {
        QAction* action = menu->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(tray ? item.trayItem : item.programsItem));
        connect(action, &QAction::triggered, this, [this, program = item.program] {
            ui::guarded(this, [&] { Launch(program, m_executableDirectory); });
        });
    }
}

void TIDMain1::buildTray()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu* onOff = PopupMenu1->addMenu(QStringLiteral("On/Off"));
    onOff->setObjectName(QStringLiteral("OnOff2"));
    On3 = addItem(onOff, "On3", QStringLiteral("Turn &On"), &TIDMain1::On1Click);
    Off3 = addItem(onOff, "Off3", QStringLiteral("Turn O&ff"), &TIDMain1::Off1Click);
    auto* group = new QActionGroup(this);
    for (QAction* item : {On3, Off3}) {
        item->setCheckable(true);
        group->addAction(item);
    }
    Reset2 = addItem(PopupMenu1, "Reset2", QStringLiteral("&Reset"), &TIDMain1::Reset1Click);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    addProgramItems(PopupMenu1, true);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    exit1 = addItem(PopupMenu1, "exit1", QStringLiteral("E&xit"), nullptr);
    connect(exit1, &QAction::triggered, this, &QWidget::close);

    // In the tray from the main window's creation on, with its first picture until the ID is
    // switched on or off.
    PGTrayIcon951 = new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/tray0.png")), this);
    PGTrayIcon951->setObjectName(QStringLiteral("PGTrayIcon951"));
    PGTrayIcon951->setToolTip(QStringLiteral("Left Click-Tavrix, Right Click-Options"));
    PGTrayIcon951->setContextMenu(PopupMenu1);
    connect(PGTrayIcon951, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::MiddleClick)
            PGTrayIcon951Click();
    });
    PGTrayIcon951->show();
}

bool TIDMain1::FormCreate()
{
    bool keepRunning = true;
    // An error in a step (a refused write, a bad style text) is shown and skips the steps after
    // it; the host then runs with what the steps before it set.
    ui::guarded(this, [&] {
        m_callSign = keys::read(m_settings, keys::CallSign);
        if (m_callSign.empty() && !firstRunDialogue()) {
            keepRunning = false;
            return;
        }
        m_cycle.setBeaconTime(keys::read(m_settings, keys::BeaconTime));
        const std::string timer = keys::read(m_settings, keys::Timer);
        const std::string beacon = keys::read(m_settings, keys::Beacon);
        if (beacon == keys::kOn)
            m_cycle.chooseInterval(Interval::UserDefined);
        else if (beacon == keys::kOff)
            m_cycle.chooseInterval(Interval::TenMinutes);
        if (timer == keys::kOn)
            On1Click();
        else
            Off1Click();

        move(x(), keys::read(m_settings, keys::HostPosition.top));
        move(keys::read(m_settings, keys::HostPosition.left), y());
        applyStoredFont();

        const std::string sound = keys::read(m_settings, keys::SoundType);
        if (sound == "CC")
            m_cycle.setSoundType(SoundType::Cw);
        else if (sound == "CF")
            m_cycle.setSoundType(SoundType::File);
        else
            m_cycle.setSoundType(SoundType::Voice);
        showCycle();
        showStateLine();

        m_waveFile = keys::read(m_settings, keys::WavFile);
        m_callSign = keys::read(m_settings, keys::CallSign);
        Label1->setText(fromStd(m_callSign));
    });
    return keepRunning;
}

bool TIDMain1::firstRunDialogue()
{
    ui::Dialogs& boxes = ui::dialogs();
    if (boxes.message(nullptr, ui::MessageKind::Information, QString::fromUtf8(kFirstRunWelcome),
                      ui::MessageButtons::OkCancel) != ui::Answer::Ok)
        return false;
    QString entry = boxes.inputBox(nullptr, QStringLiteral("Callsign Input Box"), QString::fromUtf8(kCallSignPrompt), {});
    if (entry.isEmpty()) {
        boxes.message(nullptr, ui::MessageKind::Warning, QStringLiteral("No Callsign Entered Tavrix Will Now Exit."),
                      ui::MessageButtons::Ok);
        return false;
    }
    while (!checkCall(entry.toStdString()))
        entry = boxes.inputBox(nullptr, QStringLiteral("Callsign Not Valid."), QString::fromUtf8(kCallSignPrompt), entry);
    m_callSign = toUpperAscii(entry.toStdString());
    keys::write(m_settings, keys::CallSign, m_callSign);
    return true;
}

void TIDMain1::applyStoredFont()
{
    QFont font = Label1->font();
    if (const auto color = unpackColor(keys::read(m_settings, keys::FontColor))) {
        QPalette palette = Label1->palette();
        palette.setColor(QPalette::WindowText, QColor(color->red, color->green, color->blue));
        Label1->setPalette(palette);
    }
    // A negative size is a height in pixels, as the stored fonts' first home had it.
    if (const int size = keys::read(m_settings, keys::FontSize); size > 0)
        font.setPointSize(std::min(size, 1000));
    else if (size < 0)
        font.setPixelSize(std::min(-size, 1000));
    font.setFamily(fromStd(keys::read(m_settings, keys::FontName)));
    Label1->setFont(font);
    const FontStyles styles = textToStyleSet(keys::read(m_settings, keys::FontStyle));
    font.setBold(styles.bold);
    font.setItalic(styles.italic);
    font.setUnderline(styles.underline);
    font.setStrikeOut(styles.strikeOut);
    Label1->setFont(font);
}

void TIDMain1::closeEvent(QCloseEvent* event)
{
    // A refused write is shown, and the host closes all the same: the operator asked it to.
    ui::guarded(this, [this] { FormClose(); });
    event->accept();
    emit closed();
}

void TIDMain1::FormClose()
{
    keys::write(m_settings, keys::HostPosition.top, y());
    keys::write(m_settings, keys::HostPosition.left, x());
    const SoundType sound = m_cycle.soundType();
    keys::write(m_settings, keys::SoundType, sound == SoundType::Voice ? "CV" : sound == SoundType::Cw ? "CC" : "CF");
    keys::write(m_settings, keys::Timer, m_cycle.isOn() ? keys::kOn : keys::kOff);
    keys::write(m_settings, keys::Beacon, m_cycle.interval() == Interval::UserDefined ? keys::kOn : keys::kOff);
}

void TIDMain1::On1Click()
{
    m_cycle.on();
    showTrayPicture(true);
    showCycle();
    showStateLine();
}

void TIDMain1::Off1Click()
{
    m_cycle.off();
    showTrayPicture(false);
    // Announcements play to their end within their tick, so no sound is left to stop here.
    showCycle();
    showStateLine();
}

void TIDMain1::Reset1Click()
{
    if (m_cycle.isOn())
        Off1Click();
    On1Click();
}

void TIDMain1::UD1Click()
{
    m_cycle.userDefine();
    showCycle();
    showStateLine();
    beForm->exec();
}

void TIDMain1::N10Click()
{
    m_cycle.tenMinutes();
    showCycle();
    showStateLine();
}

void TIDMain1::Voice1Click()
{
    setSoundType(SoundType::Voice);
}

void TIDMain1::CW1Click()
{
    setSoundType(SoundType::Cw);
}

void TIDMain1::File1Click()
{
    if (!m_waveFile.empty()) {
        setSoundType(SoundType::File);
        return;
    }
    ui::dialogs().message(this, ui::MessageKind::Information, QStringLiteral("Please Choose A WaveFile."),
                          ui::MessageButtons::Ok);
    WaveFile1Click();
}

void TIDMain1::WaveFile1Click()
{
    const auto path = ui::dialogs().saveFileName(this, QStringLiteral("Wav Files (*.wav)"), m_lastWavePath);
    if (!path)
        return;
    m_lastWavePath = *path;
    m_waveFile = path->toStdString();
    keys::write(m_settings, keys::WavFile, m_waveFile);
    File1Click();
}

void TIDMain1::CallSign1Click()
{
    const QString shown = Label1->text();
    m_callSign = keys::read(m_settings, keys::CallSign);
    ui::Dialogs& boxes = ui::dialogs();
    const QString prompt = QString::fromUtf8(kCallSignPrompt);
    QString entry = boxes.inputBox(this, QStringLiteral("Callsign Input Box"), prompt, fromStd(m_callSign));
    if (entry.isEmpty())
        entry = fromStd(m_callSign);
    while (!checkCall(entry.toStdString()))
        entry = boxes.inputBox(this, QStringLiteral("Callsign Not Valid."), prompt, entry);
    if (entry == shown)
        return;
    const QString question = QStringLiteral("Do You Want To Save ") + entry + QStringLiteral("\r\nAs the Registered Callsign?");
    if (boxes.message(this, ui::MessageKind::Confirm, question, ui::MessageButtons::YesNo) != ui::Answer::Yes)
        return;
    m_callSign = toUpperAscii(entry.toStdString());
    Label1->setText(fromStd(m_callSign));
    keys::write(m_settings, keys::CallSign, m_callSign);
}

void TIDMain1::Font1Click()
{
    const ui::Dialogs::FontChoice current{Label1->font(), Label1->palette().color(QPalette::WindowText)};
    auto showFont = [this](const ui::Dialogs::FontChoice& choice) {
        Label1->setFont(choice.font);
        QPalette palette = Label1->palette();
        palette.setColor(QPalette::WindowText, choice.color);
        Label1->setPalette(palette);
    };
    // Apply shows the font on the call sign and stores nothing.
    const auto chosen = ui::dialogs().chooseFont(this, current, showFont);
    if (!chosen)
        return;
    showFont(*chosen);
    const QFont& font = chosen->font;
    keys::write(m_settings, keys::FontName, font.family().toStdString());
    keys::write(m_settings, keys::FontSize, font.pointSize() > 0 ? font.pointSize() : -font.pixelSize());
    keys::write(m_settings, keys::FontColor,
                packColor({chosen->color.red(), chosen->color.green(), chosen->color.blue()}));
    keys::write(m_settings, keys::FontStyle,
                styleSetToText({font.bold(), font.italic(), font.underline(), font.strikeOut()}));
}

void TIDMain1::About1Click()
{
    AboutFRM->exec();
}

void TIDMain1::PGTrayIcon951Click()
{
    showNormal();
    raise();
    activateWindow();
}

void TIDMain1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimized, the host goes into the tray: its other windows close and the main window leaves
    // the screen and the task bar. Without a tray to come back from, it stays an ordinary
    // minimized window.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && QSystemTrayIcon::isSystemTrayAvailable()) {
        AboutFRM->reject();
        beForm->reject();
        QTimer::singleShot(0, this, &QWidget::hide);
    }
}

void TIDMain1::setSoundType(SoundType type)
{
    m_cycle.setSoundType(type);
    showCycle();
    showStateLine();
}

void TIDMain1::TestSelectedSound1Click()
{
    playAnnouncement();
}

void TIDMain1::TimerTimer()
{
    onTick(IntervalTimer::Timer);
}

void TIDMain1::Timer2Timer()
{
    onTick(IntervalTimer::Timer2);
}

void TIDMain1::onTick(IntervalTimer timer)
{
    const bool due = m_cycle.tick(timer);
    showProgress();
    if (due) {
        playAnnouncement();
        m_cycle.announced();
    }
}

void TIDMain1::playAnnouncement()
{
    std::vector<std::string> files =
        announcementFiles(m_cycle.soundType(), m_callSign, m_executableDirectory, m_waveFile);
    for (std::string& file : files)
        file = findIgnoringCase(file);
    m_player.play(files);
}

void TIDMain1::showCycle()
{
    On1->setChecked(m_cycle.isOn());
    Off1->setChecked(!m_cycle.isOn());
    UD1->setChecked(m_cycle.interval() == Interval::UserDefined);
    N10->setChecked(m_cycle.interval() == Interval::TenMinutes);
    Voice1->setChecked(m_cycle.soundType() == SoundType::Voice);
    CW1->setChecked(m_cycle.soundType() == SoundType::Cw);
    File1->setChecked(m_cycle.soundType() == SoundType::File);
    On3->setChecked(m_cycle.isOn());
    Off3->setChecked(!m_cycle.isOn());

    // A timer that already runs goes on without restarting.
    const IntervalTimer running = m_cycle.runningTimer();
    for (auto [ticker, which] : {std::pair{Timer, IntervalTimer::Timer}, std::pair{Timer2, IntervalTimer::Timer2}}) {
        if (running == which)
            ticker->start();
        else
            ticker->stop();
    }
    showProgress();
}

void TIDMain1::showProgress()
{
    const int maximum = m_cycle.progressMaximum();
    const int position = m_cycle.progressPosition();
    // A count above the maximum shows full; so does any count against a beacon time of 0.
    if (maximum <= 0) {
        PB1->setRange(0, 1);
        PB1->setValue(position > 0 ? 1 : 0);
    } else {
        PB1->setRange(0, maximum);
        PB1->setValue(std::clamp(position, 0, maximum));
    }
}

void TIDMain1::showStateLine()
{
    setWindowTitle(fromStd(m_cycle.stateLine()));
}

void TIDMain1::showTrayPicture(bool idOn)
{
    PGTrayIcon951->setIcon(QIcon(idOn ? QStringLiteral(":/icons/ht2.png") : QStringLiteral(":/icons/ht.png")));
}

} // namespace tavrix
