// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QPushButton;

namespace tavrix {

/// The host's about box, with a button that opens the maker's web page.
class TAboutFRM : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutFRM(QWidget* parent = nullptr);

    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

private:
    void Button1Click();
};

} // namespace tavrix
