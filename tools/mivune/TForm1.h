// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suite/ToolWindow.h"

#include <array>

class QRadioButton;

namespace tavrix::mivune {

/// The harmonics calculator: a frequency in MHz multiplied or divided by 2 to 11.
class TForm1 : public ui::ToolWindow
{
    Q_OBJECT

public:
    TForm1();

    QLineEdit* Edit1 = nullptr; ///< the primary frequency
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QRadioButton* RB1 = nullptr; ///< Up
    QRadioButton* RB2 = nullptr; ///< Down
    std::array<QLabel*, 10> ST{}; ///< ST1 to ST10, the rows' results

    void Button1Click();
    void Button2Click();

private:
    void clearRows();
};

} // namespace tavrix::mivune
