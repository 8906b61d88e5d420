// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm1.h"

#include "core/Calculators.h"
#include "suite/ErrorBox.h"
#include "suite/LetterFilter.h"
#include "suite/LocaleNumberFormat.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavrix::swr {

TForm1::TForm1()
    : ToolWindow(profiles::kSwr, QStringLiteral("SWR Calculator"), QSize(217, 121), QSize(217, 121))
{
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(11);
    addLabel("Label2", QStringLiteral("Forward Power (watts)"), QRect(8, 16, 0, 0))->setFont(arial);
    addLabel("Label3", QStringLiteral("Reverse Power (watts)"), QRect(8, 48, 0, 0))->setFont(arial);
    Edit1 = addEdit("Edit1", QStringLiteral("0"), QRect(144, 16, 49, 21));
    Edit2 = addEdit("Edit2", QStringLiteral("0"), QRect(144, 48, 49, 21));
    Button2 = addButton("Button2", QStringLiteral("&OK"), QRect(16, 80, 89, 25));
    Button2->setDefault(true);
    Label1 = addLabel("Label1", QStringLiteral("0"), QRect(128, 88, 73, 17));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // OK comes first, so the window opens with the focus on it.
    setTabOrder(Button2, Edit1);
    setTabOrder(Edit1, Edit2);
    Button2->setFocus();

    for (QLineEdit* edit : {Edit1, Edit2}) {
        ui::LetterFilter::install(edit);
        connect(edit, &QLineEdit::textChanged, this, &TForm1::showNoResult);
    }
    connect(Button2, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { Button1Click(); }); });
}

void TForm1::Button1Click()
{
    const auto caption = calculators::swrCaption(Edit1->text().toStdString(), Edit2->text().toStdString(),
                                                 ui::localeNumberFormat());
    if (caption)
        Label1->setText(QString::fromStdString(*caption));
}

void TForm1::FormActivate()
{
    showNoResult();
}

void TForm1::showNoResult()
{
    Label1->setText(QStringLiteral("SWR is ?"));
}

} // namespace tavrix::swr
