// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/BandChartMenu.h"
#include "suite/ToolWindow.h"

#include <QString>
#include <vector>

class QAction;
class QMenuBar;

namespace tavrix::sorpeli {

/// The band plan viewer: one chart at a time, the window as large as the chart.
class TForm1 : public ui::ToolWindow
{
    Q_OBJECT

public:
    TForm1();

    /// Reads the call sign for the caption and shows the main screen, then runs the tool frame.
    bool FormCreate();

    QLabel* Image1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    std::vector<QAction*> chartItems; ///< the seventeen chart items, in menu order
    QAction* Note1 = nullptr;
    QAction* Key1 = nullptr;

    void Image1Click();
    void Note1Click();
    void Key1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseChart(std::size_t item);
    void ClearBandChecks();
    void showPicture(std::string_view name);

    BandChartMenu m_menu;
};

} // namespace tavrix::sorpeli
