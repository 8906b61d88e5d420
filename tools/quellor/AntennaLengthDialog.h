// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PlacedDialog.h"

class QFrame;
class QLabel;

namespace tavrix::quellor {

/// A note on the length of quarter-wave and half-wave antennas.
class AntennaLengthDialog : public PlacedDialog
{
    Q_OBJECT

public:
    explicit AntennaLengthDialog(QWidget* owner);

    QFrame* panel = nullptr;
    QLabel* quarterWaveHeading = nullptr;
    QLabel* quarterWaveRule = nullptr;
    QLabel* halfWaveHeading = nullptr;
    QLabel* halfWaveRule = nullptr;
};

} // namespace tavrix::quellor
