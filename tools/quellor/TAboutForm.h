// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PlacedDialog.h"

class QFrame;
class QLabel;

namespace tavrix::quellor {

/// Who provided the calculator and how to use it; closed with its close box.
class TAboutForm : public PlacedDialog
{
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* owner);

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
};

} // namespace tavrix::quellor
