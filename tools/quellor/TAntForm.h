// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PlacedDialog.h"

class QFrame;
class QLabel;

namespace tavrix::quellor {

/// A note on the length of quarter-wave and half-wave antennas.
class TAntForm : public PlacedDialog
{
    Q_OBJECT

public:
    explicit TAntForm(QWidget* owner);

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
};

} // namespace tavrix::quellor
