// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwrWindow.h"

#include "core/Calculators.h"
#include "suite/ErrorBox.h"
#include "suite/LetterFilter.h"
#include "suite/LocaleNumberFormat.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavrix::swr {

SwrWindow::SwrWindow()
    : ToolWindow(profiles::kSwr, QStringLiteral("SWR Calculator"), QSize(217, 121), QSize(217, 121))
{
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(11);
    addLabel("forwardPowerLabel", QStringLiteral("Forward Power (watts)"), QRect(8, 16, 0, 0))->setFont(arial);
    addLabel("reversePowerLabel", QStringLiteral("Reverse Power (watts)"), QRect(8, 48, 0, 0))->setFont(arial);
    forwardPowerEdit = addEdit("forwardPowerEdit", QStringLiteral("0"), QRect(144, 16, 49, 21));
    reversePowerEdit = addEdit("reversePowerEdit", QStringLiteral("0"), QRect(144, 48, 49, 21));
    okButton = addButton("okButton", QStringLiteral("&OK"), QRect(16, 80, 89, 25));
    okButton->setDefault(true);
    resultLabel = addLabel("resultLabel", QStringLiteral("0"), QRect(128, 88, 73, 17));
    resultLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // OK comes first, so the window opens with the focus on it.
    setTabOrder(okButton, forwardPowerEdit);
    setTabOrder(forwardPowerEdit, reversePowerEdit);
    okButton->setFocus();

    for (QLineEdit* edit : {forwardPowerEdit, reversePowerEdit}) {
        ui::LetterFilter::install(edit);
        connect(edit, &QLineEdit::textChanged, this, &SwrWindow::showNoResult);
    }
    connect(okButton, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { calculate(); }); });
}

void SwrWindow::calculate()
{
    const auto caption = calculators::swrCaption(forwardPowerEdit->text().toStdString(), reversePowerEdit->text().toStdString(),
                                                 ui::localeNumberFormat());
    if (caption)
        resultLabel->setText(QString::fromStdString(*caption));
}

void SwrWindow::onActivated()
{
    showNoResult();
}

void SwrWindow::showNoResult()
{
    resultLabel->setText(QStringLiteral("SWR is ?"));
}

} // namespace tavrix::swr
