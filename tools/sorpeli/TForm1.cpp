// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm1.h"

#include "BandNotes.h"
#include "core/SettingsFile.h"
#include "core/SettingsKeys.h"
#include "suite/Dialogs.h"
#include "suite/ErrorBox.h"
#include "suite/ToolFrame.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace tavrix::sorpeli {

namespace {

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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

TForm1::TForm1() : ToolWindow(profiles::kSorpeli, QStringLiteral("Sorpeli"), QSize(400, 161), QSize(0, 0))
{
    Panel1->hide();
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* hf = MainMenu1->addMenu(QStringLiteral("&HF"));
    hf->setObjectName(QStringLiteral("HF1"));
    QMenu* vhf = MainMenu1->addMenu(QStringLiteral("&VHF/UHF"));
    vhf->setObjectName(QStringLiteral("VHFUHF1"));
    for (std::size_t i = 0; i < kBandChartItems.size(); ++i) {
        const BandChartItem& item = kBandChartItems[i];
        QAction* action = (item.hf ? hf : vhf)->addAction(fromView(item.caption));
        action->setObjectName(fromView(item.menuItem));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, i] { ui::guarded(this, [&] { chooseChart(i); }); });
        chartItems.push_back(action);
    }
    Note1 = MainMenu1->addAction(QStringLiteral("&Note"));
    Note1->setObjectName(QStringLiteral("Note1"));
    connect(Note1, &QAction::triggered, this, [this] { ui::guarded(this, [this] { Note1Click(); }); });
    Key1 = MainMenu1->addAction(QStringLiteral("&Key"));
    Key1->setObjectName(QStringLiteral("Key1"));
    connect(Key1, &QAction::triggered, this, [this] { ui::guarded(this, [this] { Key1Click(); }); });

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(Image1, 0, Qt::AlignLeft | Qt::AlignTop);
    chartItems[m_menu.selected()]->setChecked(true);
}

bool TForm1::FormCreate()
{
    std::string callSign;
    ui::guarded(this, [&] {
        callSign = settings::read(SettingsFile(ui::ToolFrame::settingsPath()), settings::CallSign);
    });
    showPicture(m_menu.shown());
    setWindowTitle(callSign.empty() ? QStringLiteral("Sorpeli") : QStringLiteral("Sorpeli for ") + QString::fromStdString(callSign));
    return ToolWindow::FormCreate();
}

void TForm1::chooseChart(std::size_t item)
{
    showPicture(m_menu.choose(item));
    ClearBandChecks();
    chartItems[item]->setChecked(true);
}

void TForm1::ClearBandChecks()
{
    for (QAction* action : chartItems)
        action->setChecked(false);
}

void TForm1::Key1Click()
{
    showPicture(m_menu.key());
}

void TForm1::Image1Click()
{
    showPicture(m_menu.click());
}

void TForm1::Note1Click()
{
    const auto item = m_menu.noteItem();
    if (!item)
        return;
    ui::dialogs().message(this, ui::MessageKind::Information, bandNotes().text(fromView(*item)),
                          ui::MessageButtons::Ok);
}

void TForm1::showPicture(std::string_view name)
{
    const QPixmap picture(QStringLiteral(":/charts/") + fromView(name));
    Image1->setPixmap(picture);
    Image1->setFixedSize(picture.size());
    // The window takes the picture's size below its menu bar, keeping its top-left corner.
    setFixedSize(picture.width(), picture.height() + MainMenu1->sizeHint().height());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease)
        ui::guarded(this, [this] { Image1Click(); });
    return ToolWindow::eventFilter(watched, event);
}

} // namespace tavrix::sorpeli
