// SPDX-License-Identifier: GPL-3.0-or-later
#include "TResistorForm.h"

#include "GridFill.h"
#include "StringGrid.h"
#include "suite/Fonts.h"

#include <QLabel>

namespace tavrix::quellor {

TResistorForm::TResistorForm(QWidget* owner) : PlacedDialog(owner, FirstPlace::CentreOfScreen, kCloseBoxOnly)
{
    setObjectName(QStringLiteral("ResistorForm"));
    setWindowTitle(QStringLiteral("Resistor Color Codes"));
    setFixedSize(346, 185);
    setFont(ui::pixelFont(QStringLiteral("MS Sans Serif"), 11));

    StringGrid1 = new StringGrid(5, 14, 64, 24, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(0, 0, 345, 161);
    StringGrid1->setFont(ui::pixelFont(QStringLiteral("Microsoft Sans Serif"), 11));

    const std::string_view example = tables::kResistorExample;
    Label1 = new QLabel(QString::fromUtf8(example.data(), static_cast<qsizetype>(example.size())), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 168, 323, 14);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setFont(ui::pixelFont(QStringLiteral("Arial"), 11, true));
}

void TResistorForm::FormActivate()
{
    fillGrid(*StringGrid1, tables::kResistorColorCodes);
}

} // namespace tavrix::quellor
