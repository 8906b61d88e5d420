// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace tavrix {

/// The call-sign rule: 4 to 6 characters, at least one of them a digit 0 to 9. Nothing else is
/// examined: letters of either case, blanks and punctuation count, and the text is not trimmed.
/// A character is one UTF-8 code point, as the operator sees it.
bool checkCall(std::string_view text);

} // namespace tavrix
