// SPDX-License-Identifier: GPL-3.0-or-later
#include "FeedLineLossDialog.h"

#include "GridFill.h"
#include "StringGrid.h"
#include "suite/Fonts.h"

namespace tavrix::quellor {

FeedLineLossDialog::FeedLineLossDialog(QWidget* owner)
    : PlacedDialog(owner, FirstPlace::CentreOfScreen, kCloseBoxOnly)
{
    setObjectName(QStringLiteral("feedLineLossDialog"));
    setWindowTitle(QStringLiteral("Feed Line Loss in db per 100'"));
    setFixedSize(450, 185);

    table = new StringGrid(11, 14, 60, 24, this);
    table->setObjectName(QStringLiteral("table"));
    table->setGeometry(0, 0, 449, 185);
    table->setFont(ui::pixelFont(QStringLiteral("Microsoft Sans Serif"), 11));
}

void FeedLineLossDialog::onActivated()
{
    fillGrid(*table, tables::kFeedLineLoss);
}

} // namespace tavrix::quellor
