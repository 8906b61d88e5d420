// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransmitterDialog.h"

#include "radio/HamlibTransmitter.h"
#include "radio/RigCatalog.h"
#include "suite/QtText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QThreadPool>
#include <QVBoxLayout>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tavrix {

namespace {

constexpr int kModelRole = Qt::UserRole;
constexpr int kSerialRole = Qt::UserRole + 1;
constexpr int kNetRigctlModel = 2;
const int kBaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

QListWidgetItem* rigItem(const QString& text, int model, bool serial)
{
    auto* item = new QListWidgetItem(text);
    item->setData(kModelRole, model);
    item->setData(kSerialRole, serial);
    return item;
}

QSpinBox* delaySpin(const char* name, int value, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(0, TransmitterSettings::kLongestDelayMs);
    spin->setSingleStep(50);
    spin->setSuffix(QStringLiteral(" ms"));
    spin->setValue(value);
    return spin;
}

} // namespace

// What a test's worker shares with the dialog: the dialog clears `dialog` when it goes, under
// the mutex, so the worker never posts to a dialog that is gone; a result already posted is
// dropped with the dialog's other events.
struct TransmitterDialog::TestRun
{
    std::mutex mutex;
    std::condition_variable wake;
    TransmitterDialog* dialog = nullptr;
    bool cancelled = false;
    std::function<void()> cutShort;
};

TransmitterDialog::TransmitterDialog(const TransmitterSettings& settings, QWidget* parent, KeyingTest keyingTest)
    : QDialog(parent), m_shown(settings), m_keyingTest(std::move(keyingTest))
{
    setObjectName(QStringLiteral("transmitterDialog"));
    setWindowTitle(QStringLiteral("Transmitter"));

    methodCombo = new QComboBox(this);
    methodCombo->setObjectName(QStringLiteral("methodCombo"));
    const std::pair<PttMethod, const char*> methods[] = {
        {PttMethod::None, "None (VOX, or sound only)"}, {PttMethod::Cat, "CAT (the rig's own command)"},
        {PttMethod::Rts, "RTS line of a serial port"},  {PttMethod::Dtr, "DTR line of a serial port"},
        {PttMethod::Cm108, "CM108 sound card pin"},     {PttMethod::Gpio, "GPIO pin"},
    };
    for (const auto& [method, text] : methods)
        methodCombo->addItem(QString::fromLatin1(text), static_cast<int>(method));
    methodCombo->setCurrentIndex(methodCombo->findData(static_cast<int>(settings.method)));

    rigFilterEdit = new QLineEdit(this);
    rigFilterEdit->setObjectName(QStringLiteral("rigFilterEdit"));
    rigFilterEdit->setPlaceholderText(QStringLiteral("Type a maker or model to find it"));
    rigFilterEdit->setClearButtonEnabled(true);
    rigList = new QListWidget(this);
    rigList->setObjectName(QStringLiteral("rigList"));
    rigList->setMinimumHeight(160);
    fillRigs(settings.rigModel);

    rigPortEdit = new QLineEdit(ui::toQString(settings.rigPort), this);
    rigPortEdit->setObjectName(QStringLiteral("rigPortEdit"));
    rigPortEdit->setPlaceholderText(QStringLiteral("/dev/ttyUSB0, or host:port of a rigctld"));

    baudCombo = new QComboBox(this);
    baudCombo->setObjectName(QStringLiteral("baudCombo"));
    baudCombo->addItem(QStringLiteral("The model's own"), 0);
    for (int rate : kBaudRates)
        baudCombo->addItem(QString::number(rate), rate);
    if (settings.rigBaud && baudCombo->findData(*settings.rigBaud) < 0)
        baudCombo->addItem(QString::number(*settings.rigBaud), *settings.rigBaud);
    baudCombo->setCurrentIndex(baudCombo->findData(settings.rigBaud.value_or(0)));

    pttPortEdit = new QLineEdit(ui::toQString(settings.pttPort), this);
    pttPortEdit->setObjectName(QStringLiteral("pttPortEdit"));

    leadSpin = delaySpin("leadSpin", settings.leadMs, this);
    tailSpin = delaySpin("tailSpin", settings.tailMs, this);

    testButton = new QPushButton(QStringLiteral("&Test"), this);
    testButton->setObjectName(QStringLiteral("testButton"));
    testButton->setAutoDefault(false);
    testButton->setToolTip(QStringLiteral("Keys the transmitter for one second with the choices above"));
    testResultLabel = new QLabel(this);
    testResultLabel->setObjectName(QStringLiteral("testResultLabel"));
    testResultLabel->setWordWrap(true);
    testResultLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    hamlibLabel = new QLabel(this);
    hamlibLabel->setObjectName(QStringLiteral("hamlibLabel"));
    hamlibLabel->setWordWrap(true);
    hamlibLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (const std::string problem = RigCatalog::problem(); !problem.empty())
        hamlibLabel->setText(ui::toQString(problem) +
                             QStringLiteral(". Keying the transmitter and reading a rig need it; identifications still play."));
    hamlibLabel->setVisible(!hamlibLabel->text().isEmpty());

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    okButton = buttons->addButton(QDialogButtonBox::Ok);
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Keying:"), methodCombo);
    form->addRow(QStringLiteral("&Find rig:"), rigFilterEdit);
    form->addRow(QStringLiteral("&Rig:"), rigList);
    form->addRow(QStringLiteral("Rig &port:"), rigPortEdit);
    form->addRow(QStringLiteral("&Speed (baud):"), baudCombo);
    form->addRow(QStringLiteral("PTT p&ort or pin:"), pttPortEdit);
    form->addRow(QStringLiteral("&Lead:"), leadSpin);
    form->addRow(QStringLiteral("T&ail:"), tailSpin);
    auto* testRow = new QHBoxLayout;
    testRow->addWidget(testButton);
    testRow->addWidget(testResultLabel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hamlibLabel);
    layout->addLayout(form);
    layout->addLayout(testRow);
    layout->addWidget(buttons);

    connect(methodCombo, &QComboBox::currentIndexChanged, this, [this] { enableWhatApplies(); });
    connect(rigList, &QListWidget::currentRowChanged, this, [this] { enableWhatApplies(); });
    connect(rigFilterEdit, &QLineEdit::textChanged, this, &TransmitterDialog::showMatchingRigs);
    connect(testButton, &QPushButton::clicked, this, &TransmitterDialog::startTest);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    enableWhatApplies();
}

TransmitterDialog::~TransmitterDialog()
{
    if (m_testRun) {
        std::function<void()> cutShort;
        {
            std::lock_guard lock(m_testRun->mutex);
            m_testRun->dialog = nullptr;
            m_testRun->cancelled = true;
            m_testRun->wake.notify_all();
            cutShort = m_testRun->cutShort;
        }
        if (cutShort)
            cutShort();
    }
}

void TransmitterDialog::fillRigs(int storedModel)
{
    rigList->addItem(rigItem(QStringLiteral("No rig: the line or pin alone"), 0, false));
    const auto& rigs = RigCatalog::rigs();
    // A rigctld is the usual way to share one rig among programs: first, not among the makers.
    for (const auto& rig : rigs)
        if (rig.model == kNetRigctlModel)
            rigList->addItem(rigItem(QStringLiteral("NET rigctl: a rigctld at host:port (model 2)"),
                                     rig.model, rig.serial));
    for (const auto& rig : rigs)
        if (rig.model != kNetRigctlModel)
            rigList->addItem(rigItem(QStringLiteral("%1 %2 (model %3)")
                                         .arg(ui::toQString(rig.maker), ui::toQString(rig.name))
                                         .arg(rig.model),
                                     rig.model, rig.serial));
    QListWidgetItem* stored = nullptr;
    for (int row = 0; row < rigList->count() && !stored; ++row)
        if (rigList->item(row)->data(kModelRole).toInt() == storedModel)
            stored = rigList->item(row);
    if (!stored) {
        // Kept as it is, so that OK does not change a model this hamlib does not know.
        stored =
            rigItem(QStringLiteral("Model %1 (unknown to this hamlib)").arg(storedModel), storedModel, true);
        rigList->addItem(stored);
    }
    rigList->setCurrentItem(stored);
}

void TransmitterDialog::showMatchingRigs(const QString& filter)
{
    const QStringList words = filter.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int row = 0; row < rigList->count(); ++row) {
        QListWidgetItem* item = rigList->item(row);
        bool matches = true;
        for (const QString& word : words)
            matches = matches && item->text().contains(word, Qt::CaseInsensitive);
        item->setHidden(!matches);
    }
    if (QListWidgetItem* current = rigList->currentItem(); current && !current->isHidden())
        rigList->scrollToItem(current);
}

int TransmitterDialog::chosenModel() const
{
    const QListWidgetItem* item = rigList->currentItem();
    return item ? item->data(kModelRole).toInt() : m_shown.rigModel;
}

void TransmitterDialog::enableWhatApplies()
{
    const auto method = static_cast<PttMethod>(methodCombo->currentData().toInt());
    const bool keys = method != PttMethod::None;
    // A rig is also read, whatever keys the station (VOX too): whether it transmits, whether
    // its squelch is open.
    const bool usesRig = method == PttMethod::Cat || chosenModel() != 0;
    const QListWidgetItem* rig = rigList->currentItem();
    const bool serialRig = rig && rig->data(kSerialRole).toBool();
    rigPortEdit->setEnabled(usesRig);
    baudCombo->setEnabled(usesRig && serialRig);
    pttPortEdit->setEnabled(keys && method != PttMethod::Cat);
    leadSpin->setEnabled(keys);
    tailSpin->setEnabled(keys);
    testButton->setEnabled(keys && !m_testRun);

    switch (method) {
    case PttMethod::Cm108:
        pttPortEdit->setPlaceholderText(QStringLiteral("/dev/hidraw0"));
        break;
    case PttMethod::Gpio:
        pttPortEdit->setPlaceholderText(QStringLiteral("the pin's number, such as 17"));
        break;
    case PttMethod::Rts:
    case PttMethod::Dtr:
        pttPortEdit->setPlaceholderText(usesRig ? QStringLiteral("empty: the rig's port")
                                                : QStringLiteral("/dev/ttyUSB0"));
        break;
    case PttMethod::None:
    case PttMethod::Cat:
        pttPortEdit->setPlaceholderText(QString());
        break;
    }
}

TransmitterSettings TransmitterDialog::settings() const
{
    TransmitterSettings chosen = m_shown;
    chosen.method = static_cast<PttMethod>(methodCombo->currentData().toInt());
    chosen.rigModel = chosenModel();
    chosen.rigPort = rigPortEdit->text().trimmed().toStdString();
    const int baud = baudCombo->currentData().toInt();
    chosen.rigBaud = baud > 0 ? std::optional<int>(baud) : std::nullopt;
    chosen.pttPort = pttPortEdit->text().trimmed().toStdString();
    chosen.leadMs = leadSpin->value();
    chosen.tailMs = tailSpin->value();
    return chosen;
}

void TransmitterDialog::startTest()
{
    if (m_testRun)
        return;
    auto run = std::make_shared<TestRun>();
    run->dialog = this;
    m_testRun = run;
    testResultLabel->setText(QStringLiteral("Testing…"));
    enableWhatApplies();

    // Keying may wait on a slow rig or a silent network: never on this thread.
    auto done = [run](std::optional<std::string> failure) {
        const QString result = failure ? ui::toQString(*failure) : QStringLiteral("Keyed for one second.");
        std::lock_guard lock(run->mutex);
        if (TransmitterDialog* dialog = run->dialog)
            QMetaObject::invokeMethod(
                dialog, [dialog, result] { dialog->showTestResult(result); }, Qt::QueuedConnection);
    };
    if (m_keyingTest) {
        std::function<void()> cutShort = m_keyingTest(settings(), done);
        std::lock_guard lock(run->mutex);
        run->cutShort = std::move(cutShort);
        return;
    }
    // The application waits for the pool's work at exit, and a dialog that goes cuts the second
    // short.
    QThreadPool::globalInstance()->start([run, done, chosen = settings()] {
        const auto transmitter = makeTransmitter(chosen);
        std::optional<std::string> failure;
        if (auto fault = transmitter->key(std::chrono::seconds(1) + KeyingPlan::kGuardMargin)) {
            failure = fault->why;
            if (fault->mayHaveKeyed)
                transmitter->unkeyAnew();
        } else {
            {
                std::unique_lock lock(run->mutex);
                run->wake.wait_for(lock, std::chrono::seconds(1), [&] { return run->cancelled; });
            }
            failure = transmitter->unkey();
        }
        done(std::move(failure));
    });
}

void TransmitterDialog::showTestResult(const QString& result)
{
    m_testRun.reset();
    testResultLabel->setText(result);
    enableWhatApplies();
    emit testFinished(result);
}

} // namespace tavrix
