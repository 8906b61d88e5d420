// SPDX-License-Identifier: GPL-3.0-or-later
#include "HorizonWindow.h"

#include "core/Calculators.h"
#include "suite/ErrorBox.h"
#include "suite/LetterFilter.h"
#include "suite/LocaleNumberFormat.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavrix::pomarit {

HorizonWindow::HorizonWindow()
    : ToolWindow(profiles::kPomarit, QStringLiteral("Radio Horizon Calculator"), QSize(218, 122), QSize(217, 121))
{
    QLabel* question = addLabel("questionLabel", QStringLiteral("Antenna Height in Feet Above Average Terrain (HAAT)"),
                                QRect(8, 16, 113, 39));
    question->setWordWrap(true);
    question->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    heightEdit = addEdit("heightEdit", QStringLiteral("0"), QRect(144, 24, 49, 21));
    calculateButton = addButton("calculateButton", QStringLiteral("&OK"), QRect(72, 64, 81, 25));
    calculateButton->setDefault(true);
    resultLabel = addLabel("resultLabel", QStringLiteral("? Miles to Radio Horizon."), QRect(24, 96, 169, 13));
    resultLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTabOrder(calculateButton, heightEdit);

    ui::LetterFilter::install(heightEdit);
    connect(heightEdit, &QLineEdit::textChanged, this, &HorizonWindow::showNoResult);
    connect(calculateButton, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { calculate(); }); });
}

void HorizonWindow::calculate()
{
    if (const auto caption = calculators::horizonCaption(heightEdit->text().toStdString(), ui::localeNumberFormat()))
        resultLabel->setText(QString::fromStdString(*caption));
}

void HorizonWindow::onActivated()
{
    // The height comes first for the operator, although OK comes first in tab order; focused
    // by program, its whole text is selected so the first digit typed replaces it.
    heightEdit->setFocus(Qt::TabFocusReason);
    heightEdit->selectAll();
}

void HorizonWindow::showNoResult()
{
    resultLabel->setText(QStringLiteral("? Miles to Radio Horizon."));
}

} // namespace tavrix::pomarit
