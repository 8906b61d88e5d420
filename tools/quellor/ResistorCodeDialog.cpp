// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResistorCodeDialog.h"

#include "GridFill.h"
#include "StringGrid.h"
#include "suite/Fonts.h"
#include "suite/QtText.h"

#include <QLabel>

namespace tavrix::quellor {

ResistorCodeDialog::ResistorCodeDialog(QWidget* owner) : PlacedDialog(owner, FirstPlace::CentreOfScreen, kCloseBoxOnly)
{
    setObjectName(QStringLiteral("resistorCodeDialog"));
    setWindowTitle(QStringLiteral("Resistor Color Codes"));
    setFixedSize(346, 185);
    setFont(ui::pixelFont(QStringLiteral("MS Sans Serif"), 11));

    table = new StringGrid(5, 14, 64, 24, this);
    table->setObjectName(QStringLiteral("table"));
    table->setGeometry(0, 0, 345, 161);
    table->setFont(ui::pixelFont(QStringLiteral("Microsoft Sans Serif"), 11));

    const std::string_view example = tables::kResistorExample;
    exampleLabel = new QLabel(ui::toQString(example), this);
    exampleLabel->setObjectName(QStringLiteral("exampleLabel"));
    exampleLabel->setGeometry(8, 168, 323, 14);
    exampleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    exampleLabel->setFont(ui::pixelFont(QStringLiteral("Arial"), 11, true));
}

void ResistorCodeDialog::onActivated()
{
    fillGrid(*table, tables::kResistorColorCodes);
}

} // namespace tavrix::quellor
