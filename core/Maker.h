// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

/// Who makes the suite, as the about boxes and the band plan viewer credit them. The one place
/// that holds these.
namespace tavrix::maker {

/// The maker's amateur call sign (a placeholder until the maker's own is filled in).
inline constexpr std::string_view kCallSign = "N0CALL";
/// The maker's web page, opened from the host's about box.
inline constexpr std::string_view kWebAddress = "https://tavrix.example.org/";
/// The web page as the about box's button names it.
inline constexpr std::string_view kWebName = "tavrix.example.org";

} // namespace tavrix::maker
