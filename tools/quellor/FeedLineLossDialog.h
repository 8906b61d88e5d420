// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PlacedDialog.h"

namespace tavrix::quellor {

class StringGrid;

/// The feed line loss table: decibels per 100 feet by cable type and frequency.
class FeedLineLossDialog : public PlacedDialog
{
    Q_OBJECT

public:
    explicit FeedLineLossDialog(QWidget* owner);

    StringGrid* table = nullptr;

protected:
    /// Writes every cell anew, so the table reads the same whatever happened to it before.
    void onActivated() override;
};

} // namespace tavrix::quellor
