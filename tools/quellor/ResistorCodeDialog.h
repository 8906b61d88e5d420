// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PlacedDialog.h"

class QLabel;

namespace tavrix::quellor {

class StringGrid;

/// The resistor colour code table, with an example below it.
class ResistorCodeDialog : public PlacedDialog
{
    Q_OBJECT

public:
    explicit ResistorCodeDialog(QWidget* owner);

    StringGrid* table = nullptr;
    QLabel* exampleLabel = nullptr;

protected:
    /// Writes every cell anew, so the table reads the same whatever happened to it before.
    void onActivated() override;
};

} // namespace tavrix::quellor
