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

class TAboutForm;
class TAntForm;
class THotspotK;
class TResistorForm;
class TWireTableForm;

/// The Ohm's law calculator's main window: the formula wheel, whose blue formulas open the
/// two-value calculator, with the same formulas, the reference tables and the about box in its
/// menus.
class TTForm1 : public ui::ToolWindow
{
    Q_OBJECT

public:
    /// `picture`: the formula wheel as a JPEG file. One that cannot be read leaves the window
    /// without its picture, everything else in place.
    explicit TTForm1(std::span<const unsigned char> picture = formulaWheelJpeg());

    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Calulate1 = nullptr;
    QMenu* PR1 = nullptr; ///< Volts
    QAction* PI1 = nullptr;
    QAction* IR1 = nullptr;
    QAction* PR2 = nullptr;
    QMenu* Ohms1 = nullptr;
    QAction* VI1 = nullptr;
    QAction* PI2 = nullptr;
    QAction* VP1 = nullptr;
    QMenu* Amps1 = nullptr;
    QAction* VR1 = nullptr;
    QAction* VR2 = nullptr;
    QAction* PR3 = nullptr;
    QMenu* Watts1 = nullptr;
    QAction* VI2 = nullptr;
    QAction* IR2 = nullptr;
    QAction* VR3 = nullptr;
    QMenu* Tables1 = nullptr;
    QAction* WireSize1 = nullptr;
    QAction* ResistorColorCodes1 = nullptr;
    QAction* LengthofAntenna1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* About1 = nullptr;

    /// The area below the menu bar that the picture and its hot-spots lie on.
    QWidget* ClientArea = nullptr;
    QLabel* Image1 = nullptr;
    /// HotspotK1 to HotspotK13.
    std::array<THotspotK*, 13> HotspotK{};

    TAboutForm* AboutForm = nullptr;
    TAntForm* AntForm = nullptr;
    TWireTableForm* WireTableForm = nullptr;
    TResistorForm* ResistorForm = nullptr;

    /// The twelve formula items of the Calculate menu, each with its formula number as data.
    std::array<QAction*, 12> formulaItems() const;

    /// Opens a new two-value calculator for formula `formula` (1 to 12) and waits until it closes.
    void OhmsFormulaCalc(unsigned formula);

    void HotspotK1Click(const THotspotK* sender);
    void HotspotK13Click();
    void FormulaItemClick(const QAction* item);
    void Exit1Click();
    void WireSize1Click();
    void ResistorColorCodes1Click();
    void LengthofAntenna1Click();
    void About1Click();

private:
    void buildMenu();
    void buildWheel(std::span<const unsigned char> picture);
};

} // namespace tavrix::quellor
