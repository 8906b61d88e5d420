// SPDX-License-Identifier: GPL-3.0-or-later
#include "TWireTableForm.h"

#include "GridFill.h"
#include "StringGrid.h"
#include "suite/Fonts.h"

namespace tavrix::quellor {

TWireTableForm::TWireTableForm(QWidget* owner)
    : PlacedDialog(owner, FirstPlace::CentreOfScreen, kCloseBoxOnly)
{
    setObjectName(QStringLiteral("WireTableForm"));
    setWindowTitle(QStringLiteral("Feed Line Loss in db per 100'"));
    setFixedSize(450, 185);

    StringGrid1 = new StringGrid(11, 14, 60, 24, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(0, 0, 449, 185);
    StringGrid1->setFont(ui::pixelFont(QStringLiteral("Microsoft Sans Serif"), 11));
}

void TWireTableForm::FormActivate()
{
    fillGrid(*StringGrid1, tables::kFeedLineLoss);
}

} // namespace tavrix::quellor
