// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suite/Dialogs.h"

#include <QLabel>

namespace tavrix {

struct CallSignFont;

/// The call sign in large letters across the host's window, in the font and colour the
/// operator chose.
class CallSignLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CallSignLabel(QWidget* parent);

    /// Shows the font as stored. A style text that cannot be read raises its error with the
    /// font shown as far as it got.
    void applyStored(const CallSignFont& stored);
    /// The font and colour as shown.
    ui::Dialogs::FontChoice look() const;
    void showLook(const ui::Dialogs::FontChoice& look);
};

} // namespace tavrix
