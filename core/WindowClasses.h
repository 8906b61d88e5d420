// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

/// The X11 classes (WM_CLASS) of the suite's windows. The programs find each other by these, and
/// tools and hosts of every earlier release look for exactly these strings, so they never change.
namespace tavrix::windowclass {

struct WindowClass
{
    std::string_view instance;
    std::string_view name;
};

inline constexpr WindowClass kHost{"IDMain1", "TIDMain1"};
/// The host's never-shown window whose presence tells the tools that the host runs.
inline constexpr WindowClass kPresence{"IDSet2", "TIDSet2"};
inline constexpr WindowClass kOhmsLaw{"TForm1", "TTForm1"};
/// Shared by the SWR, radio horizon, harmonics and band plan windows.
inline constexpr WindowClass kTool{"Form1", "TForm1"};

} // namespace tavrix::windowclass
