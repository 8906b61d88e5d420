// SPDX-License-Identifier: GPL-3.0-or-later
// The Station Sensing dialog on Qt's offscreen platform: the stored choices shown and given back,
// the controls of each source, the rig kept out of reach without one, and the probes it asks
// for (made, remade, told the threshold, destroyed) with their readings on the lamps, meters and
// problem labels.
#include "StationSensingDialog.h"

#include "suite/Application.h"
#include "suite/ApplicationTitle.h"
#include "tests/support/Children.h"
#include "tests/support/LayoutChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>

using tavrix::ModemLine;
using tavrix::SenseLevelMeter;
using tavrix::SenseProbe;
using tavrix::SenseReading;
using tavrix::SenseSettings;
using tavrix::SenseSource;
using tavrix::SensingSettings;
using tavrix::StationSensingDialog;
using tavrix::test::child;

Q_DECLARE_METATYPE(SensingSettings)
Q_DECLARE_METATYPE(SenseReading)

namespace {

constexpr double kNoLevel = std::numeric_limits<double>::quiet_NaN();
/// The longest a test waits for the event loop to show something (a probe made once the typing
/// settles, a window shown): generous for a busy machine under the sanitisers.
constexpr int kPatienceMs = 10000;

const StationSensingDialog::CaptureDevices kDevices{
    {"default", "The desktop's default device"},
    {"plughw:CARD=Device,DEV=0",
     "USB Audio Device, USB Audio - Hardware device with all software conversions"},
    {"hw:2", ""},
};

/// Every control that may show in a group, by the end of its object name.
const char* const kControls[] = {"SourceCombo", "DeviceCombo", "LevelMeter",  "ThresholdSlider",
                                 "HangSpin",    "PortEdit",    "LineCombo",   "InvertBox",
                                 "RigNote",     "Lamp",        "ProblemLabel"};

SenseSettings audio(std::string device, int thresholdDb, int hangMs)
{
    SenseSettings sense;
    sense.source = SenseSource::Audio;
    sense.device = std::move(device);
    sense.thresholdDb = thresholdDb;
    sense.hangMs = hangMs;
    return sense;
}

SenseSettings line(std::string port, ModemLine input, bool invert)
{
    SenseSettings sense = SenseSettings::withLine(input);
    sense.source = SenseSource::Line;
    sense.port = std::move(port);
    sense.invert = invert;
    return sense;
}

SenseSettings rig()
{
    SenseSettings sense;
    sense.source = SenseSource::Rig;
    return sense;
}

SensingSettings sensing(SenseSettings transmit, SenseSettings busy)
{
    SensingSettings settings;
    settings.transmit = std::move(transmit);
    settings.busy = std::move(busy);
    return settings;
}

QString describe(const SenseSettings& sense)
{
    return QStringLiteral("%1 device=%2 threshold=%3 hang=%4 port=%5 line=%6 invert=%7")
        .arg(QString::fromStdString(std::string(tavrix::senseSourceWord(sense.source))),
             QString::fromStdString(sense.device))
        .arg(sense.thresholdDb)
        .arg(sense.hangMs)
        .arg(QString::fromStdString(sense.port),
             QString::fromStdString(std::string(tavrix::modemLineWord(sense.line))))
        .arg(sense.invert);
}

QString describe(const SensingSettings& settings)
{
    return QStringLiteral("transmit: %1; busy: %2").arg(describe(settings.transmit), describe(settings.busy));
}

template <class T> T* control(const StationSensingDialog& dialog, const char* group, const char* name)
{
    return child<T>(dialog, (QByteArray(group) + name).constData());
}

/// The group's controls that its source shows, by the end of their object names.
QStringList shownControls(const StationSensingDialog& dialog, const char* group)
{
    QStringList shown;
    for (const char* name : kControls)
        if (control<QWidget>(dialog, group, name)->isVisibleTo(&dialog))
            shown << QString::fromLatin1(name);
    return shown;
}

/// What one probe the dialog asked for was made for, and what it was told since.
struct ProbeRecord
{
    SenseSettings sense;
    std::function<void(const SenseReading&)> report;
    /// The probes of the same dialog alive when this one was made.
    int othersAlive = 0;
    bool alive = true;
    std::vector<std::pair<int, int>> thresholds;
};

class FakeProbe : public SenseProbe
{
public:
    explicit FakeProbe(std::shared_ptr<ProbeRecord> record) : m_record(std::move(record)) {}
    ~FakeProbe() override { m_record->alive = false; }
    void setThreshold(int thresholdDb, int hangMs) override
    {
        m_record->thresholds.emplace_back(thresholdDb, hangMs);
    }

private:
    std::shared_ptr<ProbeRecord> m_record;
};

/// A factory that watches audio inputs and lines, as the host's does, and records each probe.
struct FakeProbes
{
    tavrix::SenseProbeFactory factory()
    {
        return [this](const SenseSettings& sense,
                      std::function<void(const SenseReading&)> report) -> std::unique_ptr<SenseProbe> {
            if (sense.source != SenseSource::Audio && sense.source != SenseSource::Line)
                return nullptr;
            auto record = std::make_shared<ProbeRecord>();
            record->sense = sense;
            record->report = std::move(report);
            record->othersAlive = alive();
            made.push_back(record);
            return std::make_unique<FakeProbe>(record);
        };
    }

    int alive() const
    {
        return int(std::count_if(made.begin(), made.end(), [](const auto& record) { return record->alive; }));
    }

    /// The last probe made for a source.
    ProbeRecord& last(SenseSource source)
    {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            if ((*it)->sense.source == source)
                return **it;
        qFatal("no probe for %d", int(source));
    }

    std::vector<std::shared_ptr<ProbeRecord>> made;
};

/// What shows wrongly inside a group box, which the layout checks leave to it: a control not
/// wholly inside, two controls over each other, a caption cut short.
QStringList groupFaults(const QGroupBox& box)
{
    QList<const QWidget*> shown;
    for (const QWidget* widget : box.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (widget->isVisibleTo(&box))
            shown << widget;
    QStringList faults;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QWidget* widget = shown[i];
        if (!box.contentsRect().contains(widget->geometry()))
            faults << widget->objectName() + QStringLiteral(" is not wholly inside ") + box.objectName();
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (widget->geometry().intersects(shown[j]->geometry()))
                faults << widget->objectName() + QStringLiteral(" and ") + shown[j]->objectName() +
                              QStringLiteral(" overlap");
        const auto* label = qobject_cast<const QLabel*>(widget);
        if (label && !label->wordWrap() && label->sizeHint().width() > label->width())
            faults << label->objectName() + QStringLiteral(" cuts \"") + label->text() + u'"';
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        if (button && button->sizeHint().width() > button->width())
            faults << button->objectName() + QStringLiteral(" cuts \"") + button->text() + u'"';
    }
    return faults;
}

} // namespace

class StationSensingDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void storedChoicesShowAndComeBack_data();
    void storedChoicesShowAndComeBack();
    void changedControlsAreTheSettings();
    void rigNeedsOne_data();
    void rigNeedsOne();
    void probesFollowWhatIsWatched();
    void readingsShowLive_data();
    void readingsShowLive();
    void readingsOfAProbeGoneAreDropped();
    void closingDestroysTheProbes_data();
    void closingDestroysTheProbes();
    void layoutIsTidy_data();
    void layoutIsTidy();
};

void StationSensingDialogTest::storedChoicesShowAndComeBack_data()
{
    QTest::addColumn<SensingSettings>("stored");
    QTest::addColumn<QStringList>("transmitShown");
    QTest::addColumn<QStringList>("busyShown");
    const QStringList none{"SourceCombo"};
    const QStringList audioShown{"SourceCombo",     "DeviceCombo", "LevelMeter",
                                 "ThresholdSlider", "HangSpin",    "Lamp"};
    const QStringList lineShown{"SourceCombo", "PortEdit", "LineCombo", "InvertBox", "Lamp"};
    const QStringList rigShown{"SourceCombo", "RigNote"};

    QTest::newRow("absent: nothing sensed") << SensingSettings{} << none << none;
    QTest::newRow("the rig") << sensing(rig(), rig()) << rigShown << rigShown;
    QTest::newRow("audio, a listed device")
        << sensing(audio("plughw:CARD=Device,DEV=0", -55, 2500), SenseSettings{}) << audioShown << none;
    QTest::newRow("audio, the ends of the ranges")
        << sensing(audio("default", -90, 0), audio("hw:2", 0, 10000)) << audioShown << audioShown;
    QTest::newRow("audio, a device not listed now")
        << sensing(SenseSettings{}, audio("plughw:CARD=Gone,DEV=0", -40, 1000)) << none << audioShown;
    QTest::newRow("lines") << sensing(line("/dev/ttyUSB0", ModemLine::Dsr, true),
                                      line("/dev/ttyS1", ModemLine::Cd, false))
                           << lineShown << lineShown;
    QTest::newRow("a line without a port, and audio")
        << sensing(line("", ModemLine::Cts, false), audio("default", -30, 500)) << lineShown << audioShown;
}

void StationSensingDialogTest::storedChoicesShowAndComeBack()
{
    QFETCH(SensingSettings, stored);
    QFETCH(QStringList, transmitShown);
    QFETCH(QStringList, busyShown);
    StationSensingDialog dialog(stored, true, kDevices);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Station Sensing"));
    QCOMPARE(child<QGroupBox>(dialog, "transmitGroup")->title(), QStringLiteral("The operator transmits"));
    QCOMPARE(child<QGroupBox>(dialog, "busyGroup")->title(), QStringLiteral("The channel is busy"));

    for (const auto& [group, sense, shown] : {std::tuple("transmit", stored.transmit, transmitShown),
                                              std::tuple("busy", stored.busy, busyShown)}) {
        const QByteArray where = QByteArray("in ") + group;
        auto* source = control<QComboBox>(dialog, group, "SourceCombo");
        QCOMPARE(source->count(), 4);
        QCOMPARE(source->currentData().toInt(), int(sense.source));
        QVERIFY2(shownControls(dialog, group) == shown,
                 qPrintable(where + ": " + shownControls(dialog, group).join(u' ').toUtf8()));
        QCOMPARE(control<QComboBox>(dialog, group, "DeviceCombo")->currentText().toStdString(), sense.device);
        QCOMPARE(control<QSlider>(dialog, group, "ThresholdSlider")->value(), sense.thresholdDb);
        QCOMPARE(control<QLabel>(dialog, group, "ThresholdValue")->text(),
                 QStringLiteral("%1 dBFS").arg(sense.thresholdDb));
        QCOMPARE(control<SenseLevelMeter>(dialog, group, "LevelMeter")->threshold(), sense.thresholdDb);
        QCOMPARE(control<QSpinBox>(dialog, group, "HangSpin")->value(), sense.hangMs);
        QCOMPARE(control<QLineEdit>(dialog, group, "PortEdit")->text().toStdString(), sense.port);
        QCOMPARE(control<QComboBox>(dialog, group, "LineCombo")->currentText().toStdString(),
                 std::string(tavrix::modemLineWord(sense.line)));
        QCOMPARE(control<QCheckBox>(dialog, group, "InvertBox")->isChecked(), sense.invert);
        // No probes: nothing is known.
        QCOMPARE(control<QLabel>(dialog, group, "Lamp")->text(), QStringLiteral("Not known"));
    }
    // A device that ALSA does not list now stays in the list, as the operator's choice.
    QCOMPARE(control<QComboBox>(dialog, "busy", "DeviceCombo")->count(),
             int(kDevices.size()) + (stored.busy.device == "plughw:CARD=Gone,DEV=0" ? 1 : 0));

    QTest::mouseClick(child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY2(dialog.settings() == stored, qPrintable(describe(dialog.settings())));
}

void StationSensingDialogTest::changedControlsAreTheSettings()
{
    StationSensingDialog dialog(SensingSettings{}, true, kDevices);
    control<QComboBox>(dialog, "transmit", "SourceCombo")->setCurrentIndex(2);
    QCOMPARE(shownControls(dialog, "transmit").size(), 6);
    auto* device = control<QComboBox>(dialog, "transmit", "DeviceCombo");
    device->setCurrentIndex(1);
    control<QSlider>(dialog, "transmit", "ThresholdSlider")->setValue(-62);
    control<QSpinBox>(dialog, "transmit", "HangSpin")->setValue(300);
    control<QComboBox>(dialog, "busy", "SourceCombo")->setCurrentIndex(3);
    QTest::keyClicks(control<QLineEdit>(dialog, "busy", "PortEdit"), QStringLiteral(" /dev/ttyACM0 "));
    control<QComboBox>(dialog, "busy", "LineCombo")->setCurrentIndex(1);
    QTest::mouseClick(control<QCheckBox>(dialog, "busy", "InvertBox"), Qt::LeftButton);
    QCOMPARE(control<QLabel>(dialog, "transmit", "ThresholdValue")->text(), QStringLiteral("-62 dBFS"));

    SensingSettings expected;
    expected.transmit.source = SenseSource::Audio;
    expected.transmit.device = "plughw:CARD=Device,DEV=0";
    expected.transmit.thresholdDb = -62;
    expected.transmit.hangMs = 300;
    expected.busy.source = SenseSource::Line;
    expected.busy.port = "/dev/ttyACM0";
    expected.busy.line = ModemLine::Dsr;
    expected.busy.invert = true;
    QVERIFY2(dialog.settings() == expected, qPrintable(describe(dialog.settings())));

    // A device typed in, as the operator may name one ALSA does not list; an empty one is the default.
    device->setEditText(QStringLiteral("hw:CARD=Mic,DEV=1"));
    expected.transmit.device = "hw:CARD=Mic,DEV=1";
    QVERIFY2(dialog.settings() == expected, qPrintable(describe(dialog.settings())));
    device->setEditText(QString());
    expected.transmit.device = "default";
    QVERIFY2(dialog.settings() == expected, qPrintable(describe(dialog.settings())));

    // Back to nothing: what was set for the other sources is kept.
    control<QComboBox>(dialog, "busy", "SourceCombo")->setCurrentIndex(0);
    expected.busy.source = SenseSource::None;
    QCOMPARE(shownControls(dialog, "busy"), QStringList{"SourceCombo"});
    QVERIFY2(dialog.settings() == expected, qPrintable(describe(dialog.settings())));
}

void StationSensingDialogTest::rigNeedsOne_data()
{
    QTest::addColumn<bool>("rigChosen");
    QTest::addColumn<SensingSettings>("stored");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a rig, not sensed") << true << SensingSettings{} << QString();
    QTest::newRow("a rig, sensed") << true << sensing(rig(), SenseSettings{}) << QString();
    QTest::newRow("no rig, not sensed") << false << SensingSettings{} << QString();
    QTest::newRow("no rig, yet sensed from it")
        << false << sensing(rig(), SenseSettings{})
        << "No rig is chosen: choose one in Settings > Transmitter...";
}

void StationSensingDialogTest::rigNeedsOne()
{
    QFETCH(bool, rigChosen);
    QFETCH(SensingSettings, stored);
    QFETCH(QString, problem);
    FakeProbes probes;
    StationSensingDialog dialog(stored, rigChosen, kDevices, probes.factory());

    for (const char* group : {"transmit", "busy"}) {
        auto* source = control<QComboBox>(dialog, group, "SourceCombo");
        const QStandardItem* rigItem = qobject_cast<QStandardItemModel*>(source->model())->item(1);
        QCOMPARE(rigItem->text(), QStringLiteral("Rig (over CAT)"));
        QCOMPARE(rigItem->isEnabled(), rigChosen);
        QCOMPARE(rigItem->toolTip().contains(QStringLiteral("Settings > Transmitter...")), !rigChosen);
        for (int row : {0, 2, 3})
            QVERIFY(qobject_cast<QStandardItemModel*>(source->model())->item(row)->isEnabled());
    }
    auto* label = control<QLabel>(dialog, "transmit", "ProblemLabel");
    QCOMPARE(label->text(), problem);
    QCOMPARE(label->isVisibleTo(&dialog), !problem.isEmpty());
    QCOMPARE(control<QLabel>(dialog, "transmit", "RigNote")->isVisibleTo(&dialog),
             rigChosen && stored.transmit.source == SenseSource::Rig);
    // The rig has no probe of its own here: no lamp.
    QVERIFY(!control<QLabel>(dialog, "transmit", "Lamp")->isVisibleTo(&dialog));
    QVERIFY(probes.made.empty());
    // Shown as it is, the source comes back as it was.
    QVERIFY(dialog.settings() == stored);
}

void StationSensingDialogTest::probesFollowWhatIsWatched()
{
    FakeProbes probes;
    const SensingSettings stored =
        sensing(audio("default", -40, 1000), line("/dev/ttyUSB0", ModemLine::Cd, false));
    StationSensingDialog dialog(stored, true, kDevices, probes.factory());

    // One for each group, made for what is stored.
    QCOMPARE(probes.made.size(), std::size_t(2));
    QVERIFY(probes.last(SenseSource::Audio).sense == stored.transmit);
    QVERIFY(probes.last(SenseSource::Line).sense == stored.busy);

    // The threshold and hang go to the running probe; no new one.
    control<QSlider>(dialog, "transmit", "ThresholdSlider")->setValue(-33);
    control<QSpinBox>(dialog, "transmit", "HangSpin")->setValue(1500);
    QCOMPARE(probes.made.size(), std::size_t(2));
    QCOMPARE(probes.last(SenseSource::Audio).thresholds,
             (std::vector<std::pair<int, int>>{{-33, 1000}, {-33, 1500}}));

    // Another device: the old probe goes before the new one comes, which has the threshold.
    QTest::keyClick(control<QComboBox>(dialog, "transmit", "DeviceCombo"), Qt::Key_Down);
    QCOMPARE(probes.made.size(), std::size_t(3));
    QVERIFY(!probes.made[0]->alive);
    QCOMPARE(probes.made[2]->othersAlive, 1);
    QCOMPARE(probes.made[2]->sense.device, std::string("plughw:CARD=Device,DEV=0"));
    QCOMPARE(probes.made[2]->sense.thresholdDb, -33);
    QCOMPARE(probes.made[2]->sense.hangMs, 1500);

    // The line, its inversion, and a port typed in: one probe once the typing settles.
    control<QComboBox>(dialog, "busy", "LineCombo")->setCurrentIndex(0);
    QCOMPARE(probes.made.size(), std::size_t(4));
    QCOMPARE(probes.made[3]->sense.line, ModemLine::Cts);
    control<QCheckBox>(dialog, "busy", "InvertBox")->setChecked(true);
    QCOMPARE(probes.made.size(), std::size_t(5));
    QVERIFY(probes.made[4]->sense.invert);
    auto* port = control<QLineEdit>(dialog, "busy", "PortEdit");
    port->clear();
    QTest::keyClicks(port, QStringLiteral("/dev/ttyS3"));
    QTRY_COMPARE_WITH_TIMEOUT(probes.made.size(), std::size_t(6), kPatienceMs);
    QCOMPARE(probes.made[5]->sense.port, std::string("/dev/ttyS3"));
    QCOMPARE(probes.alive(), 2);

    // Nothing or the rig: no probe from this factory, and the old one gone.
    control<QComboBox>(dialog, "busy", "SourceCombo")->setCurrentIndex(0);
    control<QComboBox>(dialog, "transmit", "SourceCombo")->setCurrentIndex(1);
    QCOMPARE(probes.made.size(), std::size_t(6));
    QCOMPARE(probes.alive(), 0);
    // Back to a line: watched afresh.
    control<QComboBox>(dialog, "busy", "SourceCombo")->setCurrentIndex(3);
    QCOMPARE(probes.made.size(), std::size_t(7));
    QCOMPARE(probes.made[6]->sense.port, std::string("/dev/ttyS3"));
}

void StationSensingDialogTest::readingsShowLive_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("transmit");
    QTest::addColumn<int>("on"); // -1: not known
    QTest::addColumn<double>("levelDb");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("lamp");
    QTest::addColumn<QString>("meter");
    QTest::newRow("talking over the threshold")
        << int(SenseSource::Audio) << true << 1 << -21.6 << QString() << "Transmitting"
        << "Level -22 dBFS, threshold -40 dBFS";
    QTest::newRow("a quiet channel under it")
        << int(SenseSource::Audio) << false << 0 << -71.0 << QString() << "Clear"
        << "Level -71 dBFS, threshold -40 dBFS";
    QTest::newRow("a device gone") << int(SenseSource::Audio) << false << -1 << kNoLevel
                                   << "hw:2: no such device"
                                   << "Not known"
                                   << "Level not known, threshold -40 dBFS";
    QTest::newRow("a busy line") << int(SenseSource::Line) << false << 1 << kNoLevel << QString() << "Busy"
                                 << "Level not known, threshold -40 dBFS";
    QTest::newRow("a line not transmitting")
        << int(SenseSource::Line) << true << 0 << kNoLevel << QString() << "Not transmitting"
        << "Level not known, threshold -40 dBFS";
    QTest::newRow("a port refused") << int(SenseSource::Line) << true << -1 << kNoLevel
                                    << "/dev/ttyUSB0: permission denied (add yourself to the dialout group)"
                                    << "Not known"
                                    << "Level not known, threshold -40 dBFS";
}

void StationSensingDialogTest::readingsShowLive()
{
    QFETCH(int, source);
    QFETCH(bool, transmit);
    QFETCH(int, on);
    QFETCH(double, levelDb);
    QFETCH(QString, problem);
    QFETCH(QString, lamp);
    QFETCH(QString, meter);
    FakeProbes probes;
    const SenseSettings sense = SenseSource(source) == SenseSource::Audio
                                    ? audio("hw:2", -40, 1000)
                                    : line("/dev/ttyUSB0", ModemLine::Cts, false);
    const SensingSettings stored =
        transmit ? sensing(sense, SenseSettings{}) : sensing(SenseSettings{}, sense);
    StationSensingDialog dialog(stored, false, kDevices, probes.factory());
    const char* group = transmit ? "transmit" : "busy";
    QCOMPARE(probes.made.size(), std::size_t(1));
    auto* lampLabel = control<QLabel>(dialog, group, "Lamp");
    auto* problemLabel = control<QLabel>(dialog, group, "ProblemLabel");
    auto* meterWidget = control<SenseLevelMeter>(dialog, group, "LevelMeter");
    QCOMPARE(lampLabel->text(), QStringLiteral("Not known"));

    const std::optional<bool> state = on < 0 ? std::nullopt : std::optional<bool>(on == 1);
    probes.made[0]->report(SenseReading{state, levelDb, problem});
    QCOMPARE(lampLabel->text(), lamp);
    QCOMPARE(lampLabel->isVisibleTo(&dialog), true);
    QCOMPARE(problemLabel->text(), problem);
    QCOMPARE(problemLabel->isVisibleTo(&dialog), !problem.isEmpty());
    QCOMPARE(meterWidget->describe(), meter);
    QCOMPARE(meterWidget->toolTip(), meter);
    QCOMPARE(meterWidget->accessibleName(), meter);
    QCOMPARE(control<QLabel>(dialog, group, "LevelValue")->text(),
             std::isnan(levelDb) ? QString() : QStringLiteral("%1 dBFS").arg(std::lround(levelDb)));

    // The next reading replaces it: a problem solved is hidden.
    probes.made[0]->report(SenseReading{false, kNoLevel, QString()});
    QCOMPARE(lampLabel->text(), transmit ? QStringLiteral("Not transmitting") : QStringLiteral("Clear"));
    QVERIFY(!problemLabel->isVisibleTo(&dialog));
    QVERIFY(std::isnan(meterWidget->level()));
}

void StationSensingDialogTest::readingsOfAProbeGoneAreDropped()
{
    FakeProbes probes;
    std::function<void(const SenseReading&)> first;
    {
        StationSensingDialog dialog(sensing(audio("default", -40, 1000), SenseSettings{}), true, kDevices,
                                    probes.factory());
        first = probes.made[0]->report;
        QTest::keyClick(control<QComboBox>(dialog, "transmit", "DeviceCombo"), Qt::Key_Down);
        QCOMPARE(probes.made.size(), std::size_t(2));
        // A reading the old probe had queued arrives after the new one was made.
        first(SenseReading{true, -10, QStringLiteral("stale")});
        QCOMPARE(control<QLabel>(dialog, "transmit", "Lamp")->text(), QStringLiteral("Not known"));
        QVERIFY(!control<QLabel>(dialog, "transmit", "ProblemLabel")->isVisibleTo(&dialog));
        probes.made[1]->report(SenseReading{true, -10, QString()});
        QCOMPARE(control<QLabel>(dialog, "transmit", "Lamp")->text(), QStringLiteral("Transmitting"));
    }
    QCOMPARE(probes.alive(), 0);
    // And after the dialog is gone.
    probes.made[1]->report(SenseReading{false, -80, QString()});
}

void StationSensingDialogTest::closingDestroysTheProbes_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void StationSensingDialogTest::closingDestroysTheProbes()
{
    QFETCH(bool, accept);
    FakeProbes probes;
    const SensingSettings stored =
        sensing(audio("default", -40, 1000), line("/dev/ttyUSB0", ModemLine::Cd, false));
    StationSensingDialog dialog(stored, true, kDevices, probes.factory());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, kPatienceMs));
    QCOMPARE(probes.alive(), 2);
    const auto reports = probes.made;

    QTest::mouseClick(child<QPushButton>(dialog, accept ? "okButton" : "cancelButton"), Qt::LeftButton);
    QCOMPARE(dialog.result(), accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(probes.alive(), 0);
    QCOMPARE(probes.made.size(), std::size_t(2));
    // Nothing comes back to life, and nothing is opened, while the caller reads the choices.
    reports[0]->report(SenseReading{true, -10, QString()});
    QCOMPARE(control<QLabel>(dialog, "transmit", "Lamp")->text(), QStringLiteral("Not known"));
    control<QCheckBox>(dialog, "busy", "InvertBox")->setChecked(true);
    QCOMPARE(probes.made.size(), std::size_t(2));
    QVERIFY(dialog.settings().busy.invert);

    // Shown again, it watches afresh.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, kPatienceMs));
    QCOMPARE(probes.made.size(), std::size_t(4));
    QCOMPARE(probes.alive(), 2);
    QVERIFY(probes.made[3]->sense.invert);
}

void StationSensingDialogTest::layoutIsTidy_data()
{
    QTest::addColumn<SensingSettings>("stored");
    QTest::addColumn<bool>("rigChosen");
    QTest::addColumn<SenseReading>("reading");
    const SensingSettings both =
        sensing(audio("plughw:CARD=Device,DEV=0", -40, 1000), line("/dev/ttyUSB0", ModemLine::Cd, true));
    QTest::newRow("nothing") << SensingSettings{} << true << SenseReading{};
    QTest::newRow("the rig without one") << sensing(rig(), rig()) << false << SenseReading{};
    QTest::newRow("audio and a line, with problems")
        << both << true
        << SenseReading{std::nullopt, kNoLevel,
                        "/dev/ttyUSB0: permission denied (add yourself to the dialout group)"};
    QTest::newRow("audio and a line, on") << both << true << SenseReading{true, -23.0, QString()};
}

void StationSensingDialogTest::layoutIsTidy()
{
    QFETCH(SensingSettings, stored);
    QFETCH(bool, rigChosen);
    QFETCH(SenseReading, reading);
    FakeProbes probes;
    StationSensingDialog dialog(stored, rigChosen, kDevices, probes.factory());
    for (const auto& probe : probes.made)
        probe->report(reading);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, kPatienceMs));

    QStringList faults = tavrix::test::layoutFaults(dialog);
    for (const char* group : {"transmitGroup", "busyGroup"})
        faults << groupFaults(*child<QGroupBox>(dialog, group));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; ")));
}

int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    tavrix::ui::setApplicationTitle(QStringLiteral("Tavrix"));
    StationSensingDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "StationSensingDialogTest.moc"
