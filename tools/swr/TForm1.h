// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suite/ToolWindow.h"

namespace tavrix::swr {

/// The SWR calculator: forward and reverse power in, the standing wave ratio out.
class TForm1 : public ui::ToolWindow
{
    Q_OBJECT

public:
    TForm1();

    QLineEdit* Edit1 = nullptr; ///< forward power
    QLineEdit* Edit2 = nullptr; ///< reverse power
    QPushButton* Button2 = nullptr;
    QLabel* Label1 = nullptr; ///< the result

    void Button1Click();

protected:
    void FormActivate() override;

private:
    void showNoResult();
};

} // namespace tavrix::swr
