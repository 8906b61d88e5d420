// SPDX-License-Identifier: GPL-3.0-or-later
// The Transmitter dialog on Qt's offscreen platform: which controls apply to each method, the
// settings it gives back, finding a rig by typing, and the one-second test against a rigctld of
// the test's own, with the event loop running throughout.
#include "TransmitterDialog.h"

#include "suite/Application.h"
#include "tests/support/DummyRig.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <memory>

using tavrix::PttMethod;
using tavrix::TransmitterDialog;
using tavrix::TransmitterSettings;
using tavrix::test::catThrough;
using tavrix::test::DummyRig;

Q_DECLARE_METATYPE(TransmitterSettings)

namespace {

void chooseMethod(TransmitterDialog& dialog, PttMethod method)
{
    dialog.methodCombo->setCurrentIndex(dialog.methodCombo->findData(static_cast<int>(method)));
}

// Picks a rig as the operator would: types into the filter, clicks the first match.
void chooseRig(TransmitterDialog& dialog, const QString& typed)
{
    dialog.rigFilterEdit->clear();
    QTest::keyClicks(dialog.rigFilterEdit, typed);
    for (int row = 0; row < dialog.rigList->count(); ++row) {
        if (!dialog.rigList->item(row)->isHidden()) {
            dialog.rigList->setCurrentRow(row);
            return;
        }
    }
}

QStringList visibleRigs(const TransmitterDialog& dialog)
{
    QStringList shown;
    for (int row = 0; row < dialog.rigList->count(); ++row)
        if (!dialog.rigList->item(row)->isHidden())
            shown << dialog.rigList->item(row)->text();
    return shown;
}

} // namespace

class TransmitterDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void controlsFollowTheMethod_data();
    void controlsFollowTheMethod();
    void settingsComeBackAsGiven_data();
    void settingsComeBackAsGiven();
    void typingFindsARig();
    void testKeysForOneSecondWithoutBlocking();
    void testReportsWhyNot();
    void closingDuringATestUnkeysAndReportsToNobody();
};

void TransmitterDialogTest::controlsFollowTheMethod_data()
{
    QTest::addColumn<PttMethod>("method");
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("rigList");
    QTest::addColumn<bool>("rigPort");
    QTest::addColumn<bool>("baud");
    QTest::addColumn<bool>("pttPort");
    QTest::addColumn<bool>("delaysAndTest");

    // Keyed by VOX, a station may still have a rig to read whether it transmits.
    QTest::newRow("none, a rig to read") << PttMethod::None << 1035 << true << true << true << false << false;
    QTest::newRow("none, no rig") << PttMethod::None << 0 << true << false << false << false << false;
    QTest::newRow("cat, serial rig") << PttMethod::Cat << 1035 << true << true << true << false << true;
    QTest::newRow("cat, rigctld: no speed") << PttMethod::Cat << 2 << true << true << false << false << true;
    QTest::newRow("rts alone") << PttMethod::Rts << 0 << true << false << false << true << true;
    QTest::newRow("dtr with a rig") << PttMethod::Dtr << 1035 << true << true << true << true << true;
    QTest::newRow("cm108 alone") << PttMethod::Cm108 << 0 << true << false << false << true << true;
    QTest::newRow("gpio alone") << PttMethod::Gpio << 0 << true << false << false << true << true;
}

void TransmitterDialogTest::controlsFollowTheMethod()
{
    QFETCH(PttMethod, method);
    QFETCH(int, model);
    // Opened on another method, so that the change itself must update the controls.
    TransmitterSettings stored;
    stored.method = method == PttMethod::Cat ? PttMethod::None : PttMethod::Cat;
    stored.rigModel = model;
    TransmitterDialog dialog(stored);
    chooseMethod(dialog, method);

    QTEST(dialog.rigList->isEnabled(), "rigList");
    QCOMPARE(dialog.rigFilterEdit->isEnabled(), dialog.rigList->isEnabled());
    QTEST(dialog.rigPortEdit->isEnabled(), "rigPort");
    QTEST(dialog.baudCombo->isEnabled(), "baud");
    QTEST(dialog.pttPortEdit->isEnabled(), "pttPort");
    QTEST(dialog.leadSpin->isEnabled(), "delaysAndTest");
    QTEST(dialog.tailSpin->isEnabled(), "delaysAndTest");
    QTEST(dialog.testButton->isEnabled(), "delaysAndTest");
}

void TransmitterDialogTest::settingsComeBackAsGiven_data()
{
    QTest::addColumn<TransmitterSettings>("settings");
    QTest::newRow("defaults") << TransmitterSettings{};
    QTest::newRow("rigctld") << catThrough("192.168.1.5:4532");
    TransmitterSettings serialCat = catThrough("/dev/ttyUSB0");
    serialCat.rigModel = 1035;
    serialCat.rigBaud = 38400;
    serialCat.leadMs = 0;
    serialCat.tailMs = TransmitterSettings::kLongestDelayMs;
    QTest::newRow("serial rig at a set speed, shortest lead, longest tail") << serialCat;
    TransmitterSettings rts;
    rts.method = PttMethod::Rts;
    rts.pttPort = "/dev/ttyS1";
    rts.rigPort = "/dev/ttyUSB3"; // kept, though the line alone is keyed
    QTest::newRow("rts alone keeps a stored rig port") << rts;
    TransmitterSettings odd = serialCat;
    odd.method = PttMethod::Gpio;
    odd.rigModel = 99999;
    odd.rigBaud = 250000;
    odd.pttPort = "17";
    QTest::newRow("model and speed outside the lists") << odd;
}

void TransmitterDialogTest::settingsComeBackAsGiven()
{
    QFETCH(TransmitterSettings, settings);
    TransmitterDialog dialog(settings);
    const TransmitterSettings back = dialog.settings();
    QCOMPARE(back.method, settings.method);
    QCOMPARE(back.rigModel, settings.rigModel);
    QCOMPARE(back.rigPort, settings.rigPort);
    QCOMPARE(back.rigBaud, settings.rigBaud);
    QCOMPARE(back.pttPort, settings.pttPort);
    QCOMPARE(back.leadMs, settings.leadMs);
    QCOMPARE(back.tailMs, settings.tailMs);

    // And what the operator changes comes back changed.
    chooseMethod(dialog, PttMethod::Dtr);
    dialog.pttPortEdit->setText(QStringLiteral(" /dev/ttyUSB1 "));
    dialog.baudCombo->setCurrentIndex(0);
    dialog.leadSpin->setValue(300);
    QCOMPARE(dialog.settings().method, PttMethod::Dtr);
    QCOMPARE(dialog.settings().pttPort, std::string("/dev/ttyUSB1"));
    QCOMPARE(dialog.settings().rigBaud, std::nullopt);
    QCOMPARE(dialog.settings().leadMs, 300);
}

void TransmitterDialogTest::typingFindsARig()
{
    TransmitterDialog dialog(catThrough("localhost:4532"));
    const int everything = visibleRigs(dialog).size();

    QTest::keyClicks(dialog.rigFilterEdit, QStringLiteral("net RIGCTL"));
    const QStringList shown = visibleRigs(dialog);
    QVERIFY2(!shown.isEmpty() && shown.size() < 5, qPrintable(shown.join(QStringLiteral(" | "))));
    QVERIFY(shown.first().contains(QStringLiteral("NET rigctl")));

    chooseRig(dialog, QStringLiteral("net rigctl"));
    QCOMPARE(dialog.settings().rigModel, 2);
    // Words match in any order, in maker and model alike.
    chooseRig(dialog, QStringLiteral("991 yaesu"));
    QCOMPARE(dialog.settings().rigModel, 1035);

    dialog.rigFilterEdit->clear();
    QCOMPARE(visibleRigs(dialog).size(), everything);
}

void TransmitterDialogTest::testKeysForOneSecondWithoutBlocking()
{
    DummyRig rig;
    QVERIFY2(rig.running(), "rigctld did not start");
    TransmitterDialog dialog(TransmitterSettings{});
    chooseMethod(dialog, PttMethod::Cat);
    chooseRig(dialog, QStringLiteral("NET rigctl"));
    dialog.rigPortEdit->setText(QString::fromStdString(rig.address()));

    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    QSignalSpy finished(&dialog, &TransmitterDialog::testFinished);
    QTest::mouseClick(dialog.testButton, Qt::LeftButton);
    QVERIFY(!dialog.testButton->isEnabled()); // one test at a time
    QTRY_COMPARE_WITH_TIMEOUT(rig.isKeyed(), std::optional<bool>(true), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);

    QCOMPARE(dialog.testResultLabel->text(), QStringLiteral("Keyed for one second."));
    QCOMPARE(rig.isKeyed(), std::optional<bool>(false));
    QVERIFY(dialog.testButton->isEnabled());
    QVERIFY2(ticks > 10, qPrintable(QStringLiteral("the event loop ran %1 ticks in a second").arg(ticks)));
}

void TransmitterDialogTest::testReportsWhyNot()
{
    DummyRig rig;
    QVERIFY2(rig.running(), "rigctld did not start");
    rig.stop();
    TransmitterDialog dialog(catThrough(rig.address()));
    QSignalSpy finished(&dialog, &TransmitterDialog::testFinished);
    QTest::mouseClick(dialog.testButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);

    const QString shown = dialog.testResultLabel->text();
    QVERIFY2(shown.contains(QString::fromStdString(rig.address())), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("refused")), qPrintable(shown));
    QVERIFY(!shown.contains(QLatin1Char('\n')));
}

void TransmitterDialogTest::closingDuringATestUnkeysAndReportsToNobody()
{
    DummyRig rig;
    QVERIFY2(rig.running(), "rigctld did not start");
    auto dialog = std::make_unique<TransmitterDialog>(catThrough(rig.address()));
    dialog->show();
    QTest::mouseClick(dialog->testButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(rig.isKeyed(), std::optional<bool>(true), 5000);

    dialog.reset();
    QTRY_COMPARE_WITH_TIMEOUT(rig.isKeyed(), std::optional<bool>(false), 5000);
    // Past the second the test would have lasted: a result sent now would reach a dialog gone.
    QTest::qWait(1200);
}

int main(int argc, char** argv)
{
    tavrix::ui::Application app(argc, argv);
    TransmitterDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TransmitterDialogTest.moc"
