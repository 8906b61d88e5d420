// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/WindowClasses.h"

#include <cstdint>
#include "core/WindowClasses.h"

#include <string>
#include "core/WindowClasses.h"

#include <string_view>
#include "core/WindowClasses.h"

#include <vector>

class QWidget;

namespace tavrix::ui {

/// A top-level window of the X server, as another process sees it.
struct X11Window
{
    std::uint32_t id = 0;
    std::string title;     ///< _NET_WM_NAME, else WM_NAME; at most the first 1020 bytes
    std::string className; ///< the class part of WM_CLASS
    bool mapped = false;
};

/// Every top-level window, hidden ones included: the children of each screen's root window,
/// plus the clients a window manager lists (mapped windows sit inside its frames). Empty when
/// no X server is reachable. Replies are collected after all requests are sent.
std::vector<X11Window> topLevelWindows();

/// A top-level window whose title holds `marker` within its first 255 characters, without
/// regard to ASCII case; 0 when there is none.
std::uint32_t findWindowByName(std::string_view marker);

/// A top-level window of the given window class (the class part of WM_CLASS); 0 when none.
std::uint32_t findWindowByClass(std::string_view className);

/// Gives `window` its own X11 window class, so that other processes can find it by class.
/// Creates the native window if it does not exist yet. Does nothing away from X11.
void setWindowClass(QWidget* window, const windowclass::WindowClass& windowClass);

} // namespace tavrix::ui
