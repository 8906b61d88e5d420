// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string_view>
#include <utility>

class QWidget;

namespace tavrix::ui {

/// The default error box: modal, titled with the application title, the error icon, one OK
/// button, and the message with its full stop (errorBoxText). Once the program is ending on a
/// termination signal, the same text goes to the standard error stream instead.
void showErrorBox(QWidget* parent, std::string_view message);

/// From now on showErrorBox() writes to the standard error stream: the program is ending on a
/// signal or with the desktop session, and nobody may be there to answer a box.
void reportErrorsOnStandardError();

/// Runs a window's handler; any error it raises ends it there and is shown in the default
/// error box, and the program carries on.
template <class Handler>
void guarded(QWidget* parent, Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        showErrorBox(parent, error.what());
    } catch (...) {
        showErrorBox(parent, "Unexpected error");
    }
}

} // namespace tavrix::ui
