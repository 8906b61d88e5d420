// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandPlanWindow.h"

#include "BandNotes.h"
#include "core/SettingsFile.h"
#include "core/SettingsKeys.h"
#include "suite/Dialogs.h"
#include "suite/ErrorBox.h"
#include "suite/QtText.h"
#include "suite/ToolFrame.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace tavrix::sorpeli {

namespace {

// The notes of the bands, filed by menu item, with their lines joined by CR LF.
const SorpeliCharts::BandNotes& bandNotes()
{
    static const SorpeliCharts::BandNotes notes = [] {
        QString error;
        return SorpeliCharts::BandNotes::load(QStringLiteral(":/charts/NOTES"), &error)
            .value_or(SorpeliCharts::BandNotes());
    }();
    return notes;
}

} // namespace

BandPlanWindow::BandPlanWindow() : ToolWindow(profiles::kSorpeli, QStringLiteral("Sorpeli"), QSize(400, 161), QSize(0, 0))
{
    panel->hide();
    chartMenuBar = new QMenuBar(this);
    chartMenuBar->setObjectName(QStringLiteral("chartMenuBar"));
    QMenu* hf = chartMenuBar->addMenu(QStringLiteral("&HF"));
    hf->setObjectName(QStringLiteral("hfMenu"));
    QMenu* vhf = chartMenuBar->addMenu(QStringLiteral("&VHF/UHF"));
    vhf->setObjectName(QStringLiteral("vhfUhfMenu"));
    for (std::size_t i = 0; i < kBandChartItems.size(); ++i) {
        const BandChartItem& item = kBandChartItems[i];
        QAction* action = (item.hf ? hf : vhf)->addAction(ui::toQString(item.caption));
        action->setObjectName(QStringLiteral("chart") + ui::toQString(item.picture));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, i] { ui::guarded(this, [&] { chooseChart(i); }); });
        chartItems.push_back(action);
    }
    noteAction = chartMenuBar->addAction(QStringLiteral("&Note"));
    noteAction->setObjectName(QStringLiteral("noteAction"));
    connect(noteAction, &QAction::triggered, this, [this] { ui::guarded(this, [this] { showNote(); }); });
    legendAction = chartMenuBar->addAction(QStringLiteral("&Key"));
    legendAction->setObjectName(QStringLiteral("legendAction"));
    connect(legendAction, &QAction::triggered, this, [this] { ui::guarded(this, [this] { showLegend(); }); });

    chartPicture = new QLabel(this);
    chartPicture->setObjectName(QStringLiteral("chartPicture"));
    chartPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    chartPicture->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(chartMenuBar);
    layout->addWidget(chartPicture, 0, Qt::AlignLeft | Qt::AlignTop);
    chartItems[m_menu.selected()]->setChecked(true);
}

bool BandPlanWindow::startUp()
{
    std::string callSign;
    ui::guarded(this, [&] {
        callSign = settings::read(SettingsFile(ui::ToolFrame::settingsPath()), settings::CallSign);
    });
    showPicture(m_menu.shown());
    setWindowTitle(callSign.empty() ? QStringLiteral("Sorpeli") : QStringLiteral("Sorpeli for ") + QString::fromStdString(callSign));
    return ToolWindow::startUp();
}

void BandPlanWindow::chooseChart(std::size_t item)
{
    showPicture(m_menu.choose(item));
    clearChartChecks();
    chartItems[item]->setChecked(true);
}

void BandPlanWindow::clearChartChecks()
{
    for (QAction* action : chartItems)
        action->setChecked(false);
}

void BandPlanWindow::showLegend()
{
    showPicture(m_menu.key());
}

void BandPlanWindow::showSelectedChart()
{
    showPicture(m_menu.click());
}

void BandPlanWindow::showNote()
{
    const auto item = m_menu.noteChart();
    if (!item)
        return;
    ui::dialogs().message(this, ui::MessageKind::Information, bandNotes().text(ui::toQString(*item)),
                          ui::MessageButtons::Ok);
}

void BandPlanWindow::showPicture(std::string_view name)
{
    const QPixmap picture(QStringLiteral(":/charts/") + ui::toQString(name));
    chartPicture->setPixmap(picture);
    chartPicture->setFixedSize(picture.size());
    // The window takes the picture's size below its menu bar, keeping its top-left corner.
    setFixedSize(picture.width(), picture.height() + chartMenuBar->sizeHint().height());
}

bool BandPlanWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == chartPicture && event->type() == QEvent::MouseButtonRelease)
        ui::guarded(this, [this] { showSelectedChart(); });
    return ToolWindow::eventFilter(watched, event);
}

} // namespace tavrix::sorpeli
