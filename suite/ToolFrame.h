// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ToolProfile.h"

#include <string>

class QWidget;

namespace tavrix::ui {

/// The start-up and close that every tool wraps around its main window.
class ToolFrame
{
public:
    /// The tools keep the settings file in their working directory.
    static std::string settingsPath();

    /// Run while the main window is created, before it is shown: places it where it was last
    /// closed, then makes sure the host runs and (for most tools) that it has stored a call sign.
    /// False when a check failed and its box has been shown: the tool is to end at once,
    /// writing nothing.
    static bool startUp(QWidget* window, const ToolProfile& profile);

    /// Run when the main window closes: stores its position.
    /// @throws tavrix::Error when the settings file refuses the write.
    static void shutDown(const QWidget* window, const ToolProfile& profile);
};

} // namespace tavrix::ui
