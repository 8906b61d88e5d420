// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QPushButton;

namespace tavrix {

/// The host's about box, with a button that opens the maker's web page.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);

    QPushButton* webPageButton = nullptr;
    QPushButton* closeButton = nullptr;

private:
    void openWebPage();
};

} // namespace tavrix
