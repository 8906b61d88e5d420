// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CwSynth.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tavrix {

/// The CW Speed and Pitch dialog: whether the host makes the Morse itself, and at what speed,
/// pitch and Farnsworth character speed; with a Test button that plays the choice shown. It
/// stores nothing: the caller takes style() after OK.
class CwDialog : public QDialog
{
    Q_OBJECT

public:
    /// Plays the call sign in a style; nothing when it played, else one line naming the fault.
    using Tester = std::function<std::optional<std::string>(const CwStyle&)>;

    /// `stored` is nothing when the recorded letters play. Without a tester, Test is off.
    explicit CwDialog(const std::optional<CwStyle>& stored, Tester tester = nullptr,
                      QWidget* parent = nullptr);

    /// The style shown, or nothing when the recorded letters are to play. A character speed
    /// comes back only when it is faster than the speed.
    std::optional<CwStyle> style() const;

    /// The speed above which the dialog warns, and whether the US rules set it (else the rules
    /// the operator chose); 0: it never warns. Unless told, the US rules' 20.
    void setSpeedLimit(int wpm, bool usRules);
    static QString speedWarningText(int wpm = CwStyle::kFastestLegalIdWpm, bool usRules = true);

    QCheckBox* ownMorseBox = nullptr;
    QSpinBox* speedSpin = nullptr;
    QSpinBox* pitchSpin = nullptr;
    QCheckBox* farnsworthBox = nullptr;
    QSpinBox* characterSpin = nullptr;
    QLabel* speedWarning = nullptr;
    QPushButton* testButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    void enableWhatApplies();
    void startTest();

    Tester m_tester;
    int m_warnAbove = CwStyle::kFastestLegalIdWpm;
};

} // namespace tavrix
