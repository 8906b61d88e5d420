// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FormulaWheelPicture.h"
#include "suite/ToolWindow.h"

#include <array>
#include <span>

class QAction;
class QMenu;
class QMenuBar;

namespace tavrix::quellor {

class OhmsLawAboutDialog;
class AntennaLengthDialog;
class FormulaHotspot;
class ResistorCodeDialog;
class FeedLineLossDialog;

/// The Ohm's law calculator's main window: the formula wheel, whose blue formulas open the
/// two-value calculator, with the same formulas, the reference tables and the about box in its
/// menus.
class OhmsLawWindow : public ui::ToolWindow
{
    Q_OBJECT

public:
    /// `picture`: the formula wheel as a JPEG file. One that cannot be read leaves the window
    /// without its picture, everything else in place.
    explicit OhmsLawWindow(std::span<const unsigned char> picture = formulaWheelJpeg());

    QMenuBar* mainMenu = nullptr;
    QMenu* fileMenu = nullptr;
    QAction* exitAction = nullptr;
    QMenu* calculateMenu = nullptr;
    QMenu* voltsMenu = nullptr; ///< Volts
    QAction* voltsFromPI = nullptr;
    QAction* voltsFromIR = nullptr;
    QAction* voltsFromPR = nullptr;
    QMenu* ohmsMenu = nullptr;
    QAction* ohmsFromVI = nullptr;
    QAction* ohmsFromPI = nullptr;
    QAction* ohmsFromVP = nullptr;
    QMenu* ampsMenu = nullptr;
    QAction* ampsFromVR = nullptr;
    QAction* ampsFromVP = nullptr;
    QAction* ampsFromPR = nullptr;
    QMenu* wattsMenu = nullptr;
    QAction* wattsFromVI = nullptr;
    QAction* wattsFromIR = nullptr;
    QAction* wattsFromVR = nullptr;
    QMenu* tablesMenu = nullptr;
    QAction* feedLineLossAction = nullptr;
    QAction* resistorCodesAction = nullptr;
    QAction* antennaLengthAction = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* aboutAction = nullptr;

    /// The area below the menu bar that the picture and its hot-spots lie on.
    QWidget* wheelArea = nullptr;
    QLabel* wheelPicture = nullptr;
    /// The twelve formulas clockwise from twelve o'clock, then the title.
    std::array<FormulaHotspot*, 13> hotspots{};

    /// Made the first time each opens; null until then.
    OhmsLawAboutDialog* aboutDialog = nullptr;
    AntennaLengthDialog* antennaLengthDialog = nullptr;
    FeedLineLossDialog* feedLineLossDialog = nullptr;
    ResistorCodeDialog* resistorCodeDialog = nullptr;

    /// The twelve formula items of the Calculate menu, each with its formula number as data.
    std::array<QAction*, 12> formulaItems() const;

    /// Opens a new two-value calculator for formula `formula` (1 to 12) and waits until it closes.
    void openFormula(unsigned formula);

    void onHotspotClicked(const FormulaHotspot* sender);
    void onTitleClicked();
    void onFormulaItem(const QAction* item);
    void exitProgram();
    void showFeedLineLoss();
    void showResistorCodes();
    void showAntennaLength();
    void showAbout();

private:
    void buildMenu();
    void buildWheel(std::span<const unsigned char> picture);
};

} // namespace tavrix::quellor
