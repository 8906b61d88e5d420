// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suite/ToolWindow.h"

namespace tavrix::pomarit {

/// The radio horizon calculator: an antenna height in feet in, the miles to the horizon out.
class HorizonWindow : public ui::ToolWindow
{
    Q_OBJECT

public:
    HorizonWindow();

    QLineEdit* heightEdit = nullptr; ///< antenna height
    QPushButton* calculateButton = nullptr;
    QLabel* resultLabel = nullptr; ///< the result

    void calculate();

protected:
    void onActivated() override;

private:
    void showNoResult();
};

} // namespace tavrix::pomarit
