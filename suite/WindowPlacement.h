// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tavrix::ui {

/// Moves a main window to where it was last closed, or back onto the nearest screen when that
/// place lies off every screen connected now.
void moveToStoredPlace(QWidget* window, int left, int top);

} // namespace tavrix::ui
