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
class BandPlanWindow : public ui::ToolWindow
{
    Q_OBJECT

public:
    BandPlanWindow();

    /// Reads the call sign for the caption and shows the main screen, then runs the tool frame.
    bool startUp();

    QLabel* chartPicture = nullptr;
    QMenuBar* chartMenuBar = nullptr;
    std::vector<QAction*> chartItems; ///< the seventeen chart items, in menu order
    QAction* noteAction = nullptr;
    QAction* legendAction = nullptr;

    void showSelectedChart();
    void showNote();
    void showLegend();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseChart(std::size_t item);
    void clearChartChecks();
    void showPicture(std::string_view name);

    BandChartMenu m_menu;
};

} // namespace tavrix::sorpeli
