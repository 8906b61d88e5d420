// SPDX-License-Identifier: GPL-3.0-or-later
#include "TbeForm.h"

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

TbeForm::TbeForm(std::function<int()> storedTime, std::function<void(int)> accept, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_storedTime(std::move(storedTime)), m_accept(std::move(accept))
{
    setObjectName(QStringLiteral("beForm"));
    setWindowTitle(QStringLiteral("Beacon Time"));
    setFixedSize(210, 82);

    auto* label1 = new QLabel(QStringLiteral("Enter a time in seconds for beacon."), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(smallArial(true));
    label1->setGeometry(8, 0, 195, 14);

    be1 = new QLineEdit(this);
    be1->setObjectName(QStringLiteral("be1"));
    be1->setGeometry(8, 24, 105, 21);
    // Three optional digits; empty places show as no-break spaces.
    be1->setInputMask(QStringLiteral("999;") + QChar(0x00A0));
    be1->setText(QString());

    auto* label2 = new QLabel(QStringLiteral("Note: 600 = 10 Minutes"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setFont(smallArial(false));
    label2->setGeometry(8, 56, 110, 14);
    ui::growToFit(label1);
    ui::growToFit(label2);

    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(128, 16, 73, 25);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(128, 48, 73, 25);

    connect(Button1, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

QString TbeForm::fieldText(int seconds)
{
    return QString::number(std::clamp(seconds, 0, 999));
}

void TbeForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::guarded(this, [this] { FormShow(); });
}

void TbeForm::FormShow()
{
    be1->setText(fieldText(m_storedTime()));
    be1->setFocus();
}

void TbeForm::Button1Click()
{
    const int seconds = toInteger(be1->text().trimmed().toStdString());
    m_accept(seconds);
    accept();
}

} // namespace tavrix
