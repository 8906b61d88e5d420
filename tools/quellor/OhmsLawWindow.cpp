// SPDX-License-Identifier: GPL-3.0-or-later
#include "OhmsLawWindow.h"

#include "AntennaLengthDialog.h"
#include "FeedLineLossDialog.h"
#include "FormulaDialog.h"
#include "FormulaHotspot.h"
#include "JpegDecoder.h"
#include "OhmsLawAboutDialog.h"
#include "ResistorCodeDialog.h"
#include "core/OhmsLaw.h"
#include "core/ReferenceTables.h"
#include "suite/Dialogs.h"
#include "suite/ErrorBox.h"
#include "suite/QtText.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include <memory>

namespace tavrix::quellor {

namespace {

constexpr QSize kClientSize(404, 372);

struct SpotRow
{
    QRect rect;
    int tag;
    const char* hint;
    QColor color;
    int lineWidth;
    bool showBox;
    bool showHint;
};

// The thirteen hot-spots over the formula wheel: each formula clockwise from
// twelve o'clock, then the title. The formulas for voltage are marked in yellow; with their
// boxes off no colour ever shows.
const std::array<SpotRow, 13> kSpots{{
    {{206, 70, 33, 61}, 1, "Click for Current", Qt::white, 2, false, true},
    {{269, 92, 33, 53}, 2, "Click for Current", Qt::white, 2, false, true},
    {{287, 152, 57, 47}, 3, "Click for Current", Qt::white, 2, false, true},
    {{300, 206, 43, 48}, 4, "Click for Resistance", Qt::white, 2, false, true},
    {{267, 264, 46, 49}, 5, "Click for Resistance", Qt::white, 2, false, true},
    {{204, 287, 43, 57}, 6, "Click for Resistance", Qt::white, 2, false, true},
    {{150, 289, 47, 53}, 7, "Click for Voltage", Qt::yellow, 2, false, true},
    {{83, 264, 62, 38}, 8, "Click for Voltage", Qt::yellow, 2, false, true},
    {{61, 210, 66, 30}, 9, "Click for Voltage", Qt::yellow, 2, false, true},
    {{59, 162, 66, 33}, 10, "Click for Power", Qt::white, 2, false, true},
    {{89, 93, 49, 46}, 11, "Click for Power", Qt::white, 2, false, true},
    {{142, 67, 54, 38}, 12, "Click for Power", Qt::white, 2, false, true},
    // The title: a steady white frame on the picture's white, and no hint.
    {{136, 16, 129, 17}, 0, "", Qt::white, 3, true, false},
}};

// A window of the calculator, made the first time it opens and kept from then on, so that it
// comes back where it was last closed.
template <class Dialog>
Dialog* opened(Dialog*& dialog, QWidget* owner)
{
    if (!dialog)
        dialog = new Dialog(owner);
    return dialog;
}

} // namespace

OhmsLawWindow::OhmsLawWindow(std::span<const unsigned char> picture)
    : ToolWindow(profiles::kQuellor, QStringLiteral("Ohm's Law Calculator"), kClientSize, QSize(0, 0))
{
    // This window has no panel: the picture fills it.
    panel->hide();
    buildMenu();
    buildWheel(picture);

    // The menu bar sits above the client area, which keeps its full size below it.
    const int menuHeight = mainMenu->sizeHint().height();
    mainMenu->setGeometry(0, 0, kClientSize.width(), menuHeight);
    wheelArea->setGeometry(QRect(QPoint(0, menuHeight), kClientSize));
    setFixedSize(kClientSize.width(), kClientSize.height() + menuHeight);
    // The table and about windows are made the first time they open (see opened()): made here,
    // they would cost every start their fonts and grids while nobody looks at them.
}

void OhmsLawWindow::buildMenu()
{
    mainMenu = new QMenuBar(this);
    mainMenu->setObjectName(QStringLiteral("mainMenu"));
    // Kept in the window even on desktops with a global menu, so the picture's place is fixed.
    mainMenu->setNativeMenuBar(false);

    auto submenu = [](QWidget* parent, const char* name, const QString& caption) {
        auto* menu = new QMenu(caption, parent);
        menu->setObjectName(QString::fromLatin1(name));
        if (auto* bar = qobject_cast<QMenuBar*>(parent))
            bar->addMenu(menu);
        else
            static_cast<QMenu*>(parent)->addMenu(menu);
        return menu;
    };
    auto item = [this](QMenu* menu, const char* name, const QString& caption, void (OhmsLawWindow::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, handler] { ui::guarded(this, [&] { (this->*handler)(); }); });
        return action;
    };
    auto formulaItem = [this](QMenu* menu, const char* name, const QString& caption, int tag) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setData(tag);
        connect(action, &QAction::triggered, this,
                [this, action] { ui::guarded(this, [&] { onFormulaItem(action); }); });
        return action;
    };

    fileMenu = submenu(mainMenu, "fileMenu", QStringLiteral("&File"));
    exitAction = item(fileMenu, "exitAction", QStringLiteral("E&xit"), &OhmsLawWindow::exitProgram);

    // Each submenu names the quantity solved for, each item the two known ones; the items
    // keep their own order, not that of the formula numbers.
    calculateMenu = submenu(mainMenu, "calculateMenu", QStringLiteral("Calc&ulate"));
    voltsMenu = submenu(calculateMenu, "voltsMenu", QStringLiteral("&Volts"));
    voltsFromPI = formulaItem(voltsMenu, "voltsFromPI", QStringLiteral("P - &I"), 7);
    voltsFromIR = formulaItem(voltsMenu, "voltsFromIR", QStringLiteral("I &- R"), 9);
    voltsFromPR = formulaItem(voltsMenu, "voltsFromPR", QStringLiteral("&P - R"), 8);
    ohmsMenu = submenu(calculateMenu, "ohmsMenu", QStringLiteral("&Ohms"));
    ohmsFromVI = formulaItem(ohmsMenu, "ohmsFromVI", QStringLiteral("&V - I"), 5);
    ohmsFromPI = formulaItem(ohmsMenu, "ohmsFromPI", QStringLiteral("&P - I"), 6);
    ohmsFromVP = formulaItem(ohmsMenu, "ohmsFromVP", QStringLiteral("V &- P"), 4);
    ampsMenu = submenu(calculateMenu, "ampsMenu", QStringLiteral("&Amps"));
    ampsFromVR = formulaItem(ampsMenu, "ampsFromVR", QStringLiteral("&V - R"), 1);
    ampsFromVP = formulaItem(ampsMenu, "ampsFromVP", QStringLiteral("V - &P"), 2);
    ampsFromPR = formulaItem(ampsMenu, "ampsFromPR", QStringLiteral("P &- R"), 3);
    wattsMenu = submenu(calculateMenu, "wattsMenu", QStringLiteral("&Watts"));
    wattsFromVI = formulaItem(wattsMenu, "wattsFromVI", QStringLiteral("&V - I"), 12);
    wattsFromIR = formulaItem(wattsMenu, "wattsFromIR", QStringLiteral("&I - R"), 10);
    wattsFromVR = formulaItem(wattsMenu, "wattsFromVR", QStringLiteral("V &- R"), 11);

    tablesMenu = submenu(mainMenu, "tablesMenu", QStringLiteral("&Tables"));
    feedLineLossAction = item(tablesMenu, "feedLineLossAction", QStringLiteral("&Feed Line Loss"), &OhmsLawWindow::showFeedLineLoss);
    resistorCodesAction = item(tablesMenu, "resistorCodesAction", QStringLiteral("Resistor Color Codes"),
                               &OhmsLawWindow::showResistorCodes);
    antennaLengthAction =
        item(tablesMenu, "antennaLengthAction", QStringLiteral("Length of Antenna"), &OhmsLawWindow::showAntennaLength);

    helpMenu = submenu(mainMenu, "helpMenu", QStringLiteral("&Help"));
    aboutAction = item(helpMenu, "aboutAction", QStringLiteral("&About"), &OhmsLawWindow::showAbout);
}

void OhmsLawWindow::buildWheel(std::span<const unsigned char> picture)
{
    wheelArea = new QWidget(this);
    wheelArea->setObjectName(QStringLiteral("wheelArea"));
    wheelArea->resize(kClientSize);

    // At its natural size from the top-left: the picture's last column is cut off and the
    // bottom rows below it show the window's background.
    wheelPicture = new QLabel(wheelArea);
    wheelPicture->setObjectName(QStringLiteral("wheelPicture"));
    wheelPicture->setGeometry(QRect(QPoint(0, 0), kClientSize));
    wheelPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    wheelPicture->setToolTip(QStringLiteral("Click the blue letters to calculate"));
    const QImage wheel = decodeJpeg(picture);
    if (!wheel.isNull())
        wheelPicture->setPixmap(QPixmap::fromImage(wheel));

    for (std::size_t i = 0; i < kSpots.size(); ++i) {
        const SpotRow& row = kSpots[i];
        auto* spot = new FormulaHotspot(wheelArea);
        spot->setObjectName(QStringLiteral("hotspot%1").arg(i + 1));
        spot->setGeometry(row.rect);
        spot->setTag(row.tag);
        spot->setCursor(Qt::PointingHandCursor);
        spot->setToolTip(QString::fromLatin1(row.hint));
        spot->setColor(row.color);
        spot->setFlashTime(0);
        spot->setLineWidth(row.lineWidth);
        spot->setShowBox(row.showBox);
        spot->setShowHint(row.showHint);
        if (row.tag == 0)
            connect(spot, &FormulaHotspot::clicked, this, [this] { ui::guarded(this, [this] { onTitleClicked(); }); });
        else
            connect(spot, &FormulaHotspot::clicked, this,
                    [this, spot] { ui::guarded(this, [&] { onHotspotClicked(spot); }); });
        hotspots[i] = spot;
    }
}

std::array<QAction*, 12> OhmsLawWindow::formulaItems() const
{
    return {voltsFromPI, voltsFromIR, voltsFromPR, ohmsFromVI, ohmsFromPI, ohmsFromVP, ampsFromVR, ampsFromVP, ampsFromPR, wattsFromVI, wattsFromIR, wattsFromVR};
}

void OhmsLawWindow::openFormula(unsigned formula)
{
    const ohms::Formula& row = ohms::formula(static_cast<int>(formula));
    auto dialog = std::make_unique<FormulaDialog>(this);
    dialog->firstLabel->setText(ui::toQString(row.known1));
    dialog->secondLabel->setText(ui::toQString(row.known2));
    dialog->setFormulaNumber(row.number);
    dialog->setSymbol(ui::toQString(row.symbol));
    dialog->exec();
}

void OhmsLawWindow::onHotspotClicked(const FormulaHotspot* sender)
{
    openFormula(static_cast<unsigned>(sender->tag()));
}

void OhmsLawWindow::onTitleClicked()
{
    ui::dialogs().message(this, ui::MessageKind::Information, ui::toQString(tables::kNamesakeNote), ui::MessageButtons::Ok);
}

void OhmsLawWindow::onFormulaItem(const QAction* item)
{
    openFormula(static_cast<unsigned>(item->data().toInt()));
}

void OhmsLawWindow::exitProgram()
{
    close();
}

void OhmsLawWindow::showFeedLineLoss()
{
    opened(feedLineLossDialog, this)->exec();
}

void OhmsLawWindow::showResistorCodes()
{
    opened(resistorCodeDialog, this)->exec();
}

void OhmsLawWindow::showAntennaLength()
{
    opened(antennaLengthDialog, this)->exec();
}

void OhmsLawWindow::showAbout()
{
    opened(aboutDialog, this)->exec();
}

} // namespace tavrix::quellor
