// SPDX-License-Identifier: GPL-3.0-or-later
// The Sound Device dialog on Qt's offscreen platform: the stored choice shown, an unplugged
// device kept, the level, and the Test button with its tester.
#include "SoundDeviceDialog.h"

#include "suite/Application.h"
#include "suite/ApplicationTitle.h"
#include "tests/support/ScriptedDialogs.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using tavrix::SoundDevice;
using tavrix::SoundDeviceDialog;
using tavrix::SoundOutput;
using tavrix::test::ScriptedDialogs;

namespace {

const std::vector<SoundDevice> kDevices{
    {"default", "The desktop's default device"},
    {"plughw:CARD=Device,DEV=0",
     "USB Audio Device, USB Audio - Hardware device with all software conversions"},
    {"tavrix_test", ""},
};

SoundOutput makeOutput(const std::string& device, int level)
{
    SoundOutput output;
    output.device = device;
    output.level = level;
    return output;
}

/// The dialog's controls, found by their object names as other programs' tests find them.
struct Controls
{
    explicit Controls(SoundDeviceDialog& dialog)
        : devices(dialog.findChild<QListWidget*>(QStringLiteral("deviceList"))),
          level(dialog.findChild<QSlider*>(QStringLiteral("levelSlider"))),
          levelValue(dialog.findChild<QLabel*>(QStringLiteral("levelValue"))),
          test(dialog.findChild<QPushButton*>(QStringLiteral("testButton"))),
          ok(dialog.findChild<QPushButton*>(QStringLiteral("okButton"))),
          cancel(dialog.findChild<QPushButton*>(QStringLiteral("cancelButton")))
    {
    }
    bool found() const { return devices && level && levelValue && test && ok && cancel; }

    QListWidget* devices;
    QSlider* level;
    QLabel* levelValue;
    QPushButton* test;
    QPushButton* ok;
    QPushButton* cancel;
};

} // namespace

class SoundDeviceDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void storedDeviceIsSelectedAndKept_data();
    void storedDeviceIsSelectedAndKept();
    void anotherDeviceCanBeChosen();
    void levelRoundTrips_data();
    void levelRoundTrips();
    void testPlaysTheChoiceShown();
    void testFaultsReachTheErrorBox_data();
    void testFaultsReachTheErrorBox();
};

void SoundDeviceDialogTest::storedDeviceIsSelectedAndKept_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("the default") << "default" << 0 << "The desktop's default device (default)";
    QTest::newRow("a card") << "plughw:CARD=Device,DEV=0" << 1
                            << "USB Audio Device, USB Audio - Hardware device with all software conversions "
                               "(plughw:CARD=Device,DEV=0)";
    QTest::newRow("a device without words") << "tavrix_test" << 2 << "tavrix_test";
    QTest::newRow("an unplugged card")
        << "plughw:CARD=Gone,DEV=0" << 3 << "Not found now (plughw:CARD=Gone,DEV=0)";
    QTest::newRow("a name in another case is another device") << "Default" << 3 << "Not found now (Default)";
}

void SoundDeviceDialogTest::storedDeviceIsSelectedAndKept()
{
    QFETCH(QString, stored);
    QFETCH(int, row);
    QFETCH(QString, text);
    ScriptedDialogs boxes;
    SoundDeviceDialog dialog(makeOutput(stored.toStdString(), 80), kDevices, nullptr);
    const Controls controls(dialog);
    QVERIFY(controls.found());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Sound Device"));

    const int unknown = row >= int(kDevices.size()) ? 1 : 0;
    QCOMPARE(controls.devices->count(), int(kDevices.size()) + unknown);
    QCOMPARE(controls.devices->currentRow(), row);
    QCOMPARE(controls.devices->currentItem()->text(), text);
    QVERIFY(controls.devices->currentItem()->isSelected());
    // Nothing touched: OK gives back what was stored, even a device ALSA no longer names.
    QTest::mouseClick(controls.ok, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(QString::fromStdString(dialog.output().device), stored);
    QCOMPARE(dialog.output().level, 80);
    QVERIFY(boxes.shown().isEmpty());
}

void SoundDeviceDialogTest::anotherDeviceCanBeChosen()
{
    SoundDeviceDialog dialog(makeOutput("plughw:CARD=Gone,DEV=0", 100), kDevices, nullptr);
    const Controls controls(dialog);
    QVERIFY(controls.found());
    controls.devices->setCurrentRow(2);
    QCOMPARE(dialog.output().device, "tavrix_test");
    // The unplugged device stays in the list: the operator can go back to it.
    controls.devices->setCurrentRow(3);
    QCOMPARE(dialog.output().device, "plughw:CARD=Gone,DEV=0");
}

void SoundDeviceDialogTest::levelRoundTrips_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("silent") << 0 << 0;
    QTest::newRow("between") << 37 << 37;
    QTest::newRow("full") << 100 << 100;
    QTest::newRow("above the range") << 150 << 100;
    QTest::newRow("below the range") << -5 << 0;
}

void SoundDeviceDialogTest::levelRoundTrips()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    SoundDeviceDialog dialog(makeOutput("default", stored), kDevices, nullptr);
    const Controls controls(dialog);
    QVERIFY(controls.found());
    QCOMPARE(controls.level->minimum(), 0);
    QCOMPARE(controls.level->maximum(), 100);
    QCOMPARE(controls.level->value(), shown);
    QCOMPARE(controls.levelValue->text(), QString::number(shown));
    QCOMPARE(dialog.output().level, shown);

    // The keys move it as the operator would: the number follows, and so does the output.
    controls.level->setFocus();
    QTest::keyClick(controls.level, Qt::Key_End);
    QTest::keyClick(controls.level, Qt::Key_PageDown);
    QTest::keyClick(controls.level, Qt::Key_Left);
    QCOMPARE(controls.levelValue->text(), QStringLiteral("89"));
    QCOMPARE(dialog.output().level, 89);
}

void SoundDeviceDialogTest::testPlaysTheChoiceShown()
{
    ScriptedDialogs boxes;
    std::vector<SoundOutput> tested;
    bool testButtonWasOff = false;
    SoundDeviceDialog* self = nullptr;
    SoundDeviceDialog dialog(makeOutput("default", 60), kDevices, [&](const SoundOutput& output) {
        tested.push_back(output);
        testButtonWasOff = !self->testButton->isEnabled();
        return std::optional<std::string>();
    });
    self = &dialog;
    const Controls controls(dialog);
    QVERIFY(controls.found());

    controls.devices->setCurrentRow(1);
    controls.level->setValue(25);
    QTest::mouseClick(controls.test, Qt::LeftButton);
    QCOMPARE(tested.size(), std::size_t(1));
    QCOMPARE(tested[0].device, "plughw:CARD=Device,DEV=0");
    QCOMPARE(tested[0].level, 25);
    QVERIFY2(testButtonWasOff, "Test could be pressed again while its tone played");
    QVERIFY(controls.test->isEnabled());
    QVERIFY(boxes.shown().isEmpty());
    // A test is no choice: Cancel still leaves it to the caller, who stores nothing.
    QTest::mouseClick(controls.cancel, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void SoundDeviceDialogTest::testFaultsReachTheErrorBox_data()
{
    QTest::addColumn<bool>("throws");
    QTest::newRow("the tester names the fault") << false;
    QTest::newRow("the tester fails outright") << true;
}

void SoundDeviceDialogTest::testFaultsReachTheErrorBox()
{
    QFETCH(bool, throws);
    ScriptedDialogs boxes;
    const std::string fault = "Cannot play on plughw:CARD=Gone,DEV=0: No such device";
    SoundDeviceDialog dialog(makeOutput("plughw:CARD=Gone,DEV=0", 100), kDevices,
                             [&](const SoundOutput&) -> std::optional<std::string> {
                                 if (throws)
                                     throw std::runtime_error(fault);
                                 return fault;
                             });
    const Controls controls(dialog);
    QVERIFY(controls.found());

    QTest::mouseClick(controls.test, Qt::LeftButton);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].type, ScriptedDialogs::Shown::Type::Error);
    QVERIFY2(boxes.shown()[0].text.startsWith(QString::fromStdString(fault)),
             qPrintable(boxes.shown()[0].text));
    // The dialog carries on: another try is possible, and the choice is unchanged.
    QVERIFY(controls.test->isEnabled());
    QCOMPARE(dialog.output().device, "plughw:CARD=Gone,DEV=0");
}

int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    tavrix::ui::setApplicationTitle(QStringLiteral("Tavrix"));
    SoundDeviceDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SoundDeviceDialogTest.moc"
