// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace tavrix {

/// The title of the host's hidden presence window, which the tools look for.
inline constexpr std::string_view kPresenceMarker = "Tavrix Settings";

/// The longest part of a window title that the presence search reads, in characters.
inline constexpr std::size_t kTitleReadLength = 255;

/// Whether the first 255 characters of `title` (UTF-8) contain `marker`, without regard to the
/// case of ASCII letters. An empty title never matches.
bool titleContainsMarker(std::string_view title, std::string_view marker);

} // namespace tavrix
