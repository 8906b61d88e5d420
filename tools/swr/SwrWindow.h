// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suite/ToolWindow.h"

namespace tavrix::swr {

/// The SWR calculator: forward and reverse power in, the standing wave ratio out.
class SwrWindow : public ui::ToolWindow
{
    Q_OBJECT

public:
    SwrWindow();

    QLineEdit* forwardPowerEdit = nullptr; ///< forward power
    QLineEdit* reversePowerEdit = nullptr; ///< reverse power
    QPushButton* okButton = nullptr;
    QLabel* resultLabel = nullptr; ///< the result

    void calculate();

protected:
    void onActivated() override;

private:
    void showNoResult();
};

} // namespace tavrix::swr
