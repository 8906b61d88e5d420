// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm1.h"

#include "core/Calculators.h"
#include "suite/ErrorBox.h"
#include "suite/LetterFilter.h"
#include "suite/LocaleNumberFormat.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavrix::pomarit {

TForm1::TForm1()
    : ToolWindow(profiles::kPomarit, QStringLiteral("Radio Horizon Calculator"), QSize(218, 122), QSize(217, 121))
{
    QLabel* question = addLabel("Label1", QStringLiteral("Antenna Height in Feet Above Average Terrain (HAAT)"),
                                QRect(8, 16, 113, 39));
    question->setWordWrap(true);
    question->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Edit1 = addEdit("Edit1", QStringLiteral("0"), QRect(144, 24, 49, 21));
    Button1 = addButton("Button1", QStringLiteral("&OK"), QRect(72, 64, 81, 25));
    Button1->setDefault(true);
    Label2 = addLabel("Label2", QStringLiteral("? Miles to Radio Horizon."), QRect(24, 96, 169, 13));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTabOrder(Button1, Edit1);

    ui::LetterFilter::install(Edit1);
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::showNoResult);
    connect(Button1, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { Button1Click(); }); });
}

void TForm1::Button1Click()
{
    if (const auto caption = calculators::horizonCaption(Edit1->text().toStdString(), ui::localeNumberFormat()))
        Label2->setText(QString::fromStdString(*caption));
}

void TForm1::FormActivate()
{
    // The height comes first for the operator, although OK comes first in tab order; focused
    // by program, its whole text is selected so the first digit typed replaces it.
    Edit1->setFocus(Qt::TabFocusReason);
    Edit1->selectAll();
}

void TForm1::showNoResult()
{
    Label2->setText(QStringLiteral("? Miles to Radio Horizon."));
}

} // namespace tavrix::pomarit
