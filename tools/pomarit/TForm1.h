// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suite/ToolWindow.h"

namespace tavrix::pomarit {

/// The radio horizon calculator: an antenna height in feet in, the miles to the horizon out.
class TForm1 : public ui::ToolWindow
{
    Q_OBJECT

public:
    TForm1();

    QLineEdit* Edit1 = nullptr; ///< antenna height
    QPushButton* Button1 = nullptr;
    QLabel* Label2 = nullptr; ///< the result

    void Button1Click();

protected:
    void FormActivate() override;

private:
    void showNoResult();
};

} // namespace tavrix::pomarit
