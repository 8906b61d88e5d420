// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suite/ToolWindow.h"

#include <array>

class QRadioButton;

namespace tavrix::mivune {

/// The harmonics calculator: a frequency in MHz multiplied or divided by 2 to 11.
class HarmonicsWindow : public ui::ToolWindow
{
    Q_OBJECT

public:
    HarmonicsWindow();

    QLineEdit* frequencyEdit = nullptr; ///< the primary frequency
    QPushButton* calculateButton = nullptr;
    QPushButton* clearButton = nullptr;
    QRadioButton* upButton = nullptr; ///< Up
    QRadioButton* downButton = nullptr; ///< Down
    std::array<QLabel*, 10> rowLabels{}; ///< the results of the rows for 2 to 11

    void calculate();
    void clear();

private:
    void clearRows();
};

} // namespace tavrix::mivune
