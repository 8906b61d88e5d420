// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tavrix {

/// The styles of the call-sign font, stored as a style text such as "[fsBold,fsUnderline]".
struct FontStyles
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    friend bool operator==(const FontStyles&, const FontStyles&) = default;
};

/// "[" + the names of the styles in the set, in the order fsBold, fsItalic, fsUnderline,
/// fsStrikeOut, separated by "," + "]"; "[]" for none.
std::string styleSetToText(FontStyles styles);

/// Tolerant reading: brackets and separators optional, names in any letter case, an empty
/// text is the empty set.
/// @throws tavrix::Error "StringToSet: '<name>' is not a valid literal for the set type".
FontStyles textToStyleSet(std::string_view text);

} // namespace tavrix
