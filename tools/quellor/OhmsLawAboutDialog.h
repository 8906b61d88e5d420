// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PlacedDialog.h"

class QFrame;
class QLabel;

namespace tavrix::quellor {

/// Who provided the calculator and how to use it; closed with its close box.
class OhmsLawAboutDialog : public PlacedDialog
{
    Q_OBJECT

public:
    explicit OhmsLawAboutDialog(QWidget* owner);

    QFrame* panel = nullptr;
    QLabel* titleLine = nullptr;
    QLabel* makerLine = nullptr;
    QLabel* usageLine = nullptr;
    QLabel* usageLineEnd = nullptr;
    QLabel* blankLine = nullptr;
};

} // namespace tavrix::quellor
