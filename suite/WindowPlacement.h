// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tavrix::ui {

/// Moves a main window to where it was last closed, or back onto the nearest screen when that
/// place lies off every screen connected now.
void moveToStoredPlace(QWidget* window, int left, int top);

/// Places a dialog about to be shown centred over the window of its parent, its frame on the
/// parent's screen as far as it fits, and its title bar on it always. Nothing without a parent
/// shown.
void placeOverOwner(QWidget* dialog);

} // namespace tavrix::ui
