// SPDX-License-Identifier: GPL-3.0-or-later
#include "BeaconTimeDialog.h"

#include "core/IntegerText.h"
#include "suite/ErrorBox.h"
#include "suite/Fonts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavrix {

namespace {
QFont smallArial(bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}
} // namespace

BeaconTimeDialog::BeaconTimeDialog(std::function<int()> storedTime, std::function<void(int)> accept, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_storedTime(std::move(storedTime)), m_accept(std::move(accept))
{
    setObjectName(QStringLiteral("beaconTimeDialog"));
    setWindowTitle(QStringLiteral("Beacon Time"));
    setFixedSize(210, 82);

    auto* prompt = new QLabel(QStringLiteral("Enter a time in seconds for beacon."), this);
    prompt->setObjectName(QStringLiteral("promptLabel"));
    prompt->setFont(smallArial(true));
    prompt->setGeometry(8, 0, 195, 14);

    secondsEdit = new QLineEdit(this);
    secondsEdit->setObjectName(QStringLiteral("secondsEdit"));
    secondsEdit->setGeometry(8, 24, 105, 21);
    // Three optional digits; empty places show as no-break spaces.
    secondsEdit->setInputMask(QStringLiteral("999;") + QChar(0x00A0));
    secondsEdit->setText(QString());

    auto* note = new QLabel(QStringLiteral("Note: 600 = 10 Minutes"), this);
    note->setObjectName(QStringLiteral("noteLabel"));
    note->setFont(smallArial(false));
    note->setGeometry(8, 56, 110, 14);
    ui::growToFit(prompt);
    ui::growToFit(note);

    okButton = new QPushButton(QStringLiteral("&OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(128, 16, 73, 25);
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(128, 48, 73, 25);

    connect(okButton, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { confirm(); }); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString BeaconTimeDialog::fieldText(int seconds)
{
    return QString::number(std::clamp(seconds, 0, 999));
}

void BeaconTimeDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::guarded(this, [this] { proposeStoredTime(); });
}

void BeaconTimeDialog::proposeStoredTime()
{
    secondsEdit->setText(fieldText(m_storedTime()));
    secondsEdit->setFocus();
}

void BeaconTimeDialog::confirm()
{
    const int seconds = toInteger(secondsEdit->text().trimmed().toStdString());
    m_accept(seconds);
    accept();
}

} // namespace tavrix
