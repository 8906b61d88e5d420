// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PlacedDialog.h"

class QLabel;

namespace tavrix::quellor {

class StringGrid;

/// The resistor colour code table, with an example below it.
class TResistorForm : public PlacedDialog
{
    Q_OBJECT

public:
    explicit TResistorForm(QWidget* owner);

    StringGrid* StringGrid1 = nullptr;
    QLabel* Label1 = nullptr;

protected:
    /// Writes every cell anew, so the table reads the same whatever happened to it before.
    void FormActivate() override;
};

} // namespace tavrix::quellor
