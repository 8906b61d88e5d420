// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundDeviceDialog.h"

#include "suite/ErrorBox.h"
#include "suite/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

namespace tavrix {

namespace {
// The device's ALSA name, kept beside the text shown.
constexpr int kNameRole = Qt::UserRole;
} // namespace

SoundDeviceDialog::SoundDeviceDialog(const SoundOutput& stored, const std::vector<SoundDevice>& devices,
                                     Tester tester, QWidget* parent)
    : QDialog(parent), m_tester(std::move(tester)), m_storedDevice(stored.device)
{
    setObjectName(QStringLiteral("soundDeviceDialog"));
    setWindowTitle(QStringLiteral("Sound Device"));

    auto* deviceLabel = new QLabel(QStringLiteral("&Play announcements on:"), this);
    deviceLabel->setObjectName(QStringLiteral("deviceLabel"));
    deviceList = new QListWidget(this);
    deviceList->setObjectName(QStringLiteral("deviceList"));
    deviceList->setSelectionMode(QAbstractItemView::SingleSelection);
    deviceLabel->setBuddy(deviceList);

    auto* levelLabel = new QLabel(QStringLiteral("&Level:"), this);
    levelLabel->setObjectName(QStringLiteral("levelLabel"));
    levelSlider = new QSlider(Qt::Horizontal, this);
    levelSlider->setObjectName(QStringLiteral("levelSlider"));
    levelSlider->setRange(0, 100);
    levelSlider->setPageStep(10);
    levelLabel->setBuddy(levelSlider);
    levelValue = new QLabel(this);
    levelValue->setObjectName(QStringLiteral("levelValue"));
    // Room for "100", so that the slider does not move as the number changes.
    levelValue->setMinimumWidth(levelValue->fontMetrics().horizontalAdvance(QStringLiteral("100")) + 4);
    levelValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    testButton = new QPushButton(QStringLiteral("&Test"), this);
    testButton->setObjectName(QStringLiteral("testButton"));
    testButton->setAutoDefault(false);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setAutoDefault(false);

    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(levelLabel);
    levelRow->addWidget(levelSlider, 1);
    levelRow->addWidget(levelValue);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(testButton);
    buttonRow->addStretch(1);
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(deviceLabel);
    layout->addWidget(deviceList, 1);
    layout->addLayout(levelRow);
    layout->addLayout(buttonRow);
    resize(460, 320);

    connect(levelSlider, &QSlider::valueChanged, levelValue,
            [this](int value) { levelValue->setText(QString::number(value)); });
    listDevices(devices, stored.device);
    levelSlider->setValue(std::clamp(stored.level, 0, 100));
    levelValue->setText(QString::number(levelSlider->value()));

    testButton->setEnabled(static_cast<bool>(m_tester));
    connect(testButton, &QPushButton::clicked, this, [this] { startTest(); });
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString SoundDeviceDialog::itemText(const SoundDevice& device)
{
    const QString name = ui::toQString(device.name);
    if (device.description.empty())
        return name;
    return QStringLiteral("%1 (%2)").arg(ui::toQString(device.description), name);
}

QString SoundDeviceDialog::missingItemText(const std::string& name)
{
    return QStringLiteral("Not found now (%1)").arg(ui::toQString(name));
}

void SoundDeviceDialog::listDevices(const std::vector<SoundDevice>& devices, const std::string& storedDevice)
{
    QListWidgetItem* selected = nullptr;
    for (const SoundDevice& device : devices) {
        auto* item = new QListWidgetItem(itemText(device), deviceList);
        item->setData(kNameRole, ui::toQString(device.name));
        item->setToolTip(item->text()); // the whole of a long description
        if (!selected && device.name == storedDevice)
            selected = item;
    }
    if (!selected && !storedDevice.empty()) {
        selected = new QListWidgetItem(missingItemText(storedDevice), deviceList);
        selected->setData(kNameRole, ui::toQString(storedDevice));
        selected->setToolTip(QStringLiteral("ALSA does not name this device now; it may be unplugged."));
    }
    if (!selected && deviceList->count() > 0)
        selected = deviceList->item(0);
    if (selected) {
        deviceList->setCurrentItem(selected);
        deviceList->scrollToItem(selected);
    }
}

SoundOutput SoundDeviceDialog::output() const
{
    SoundOutput chosen;
    const QListWidgetItem* item = deviceList->currentItem();
    chosen.device = item ? item->data(kNameRole).toString().toStdString() : m_storedDevice;
    if (chosen.device.empty())
        chosen.device = SoundOutput::kDefaultDevice;
    chosen.level = levelSlider->value();
    return chosen;
}

void SoundDeviceDialog::startTest()
{
    // Off until the test has finished: a tester that plays on another thread returns at once,
    // and a second press must not stack tones on the radio.
    testButton->setEnabled(false);
    std::optional<std::string> fault;
    ui::guarded(this, [&] { fault = m_tester(output()); });
    finishTest(fault);
}

void SoundDeviceDialog::finishTest(const std::optional<std::string>& fault)
{
    testButton->setEnabled(true);
    if (fault)
        ui::showErrorBox(this, *fault);
}

} // namespace tavrix
