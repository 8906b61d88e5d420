// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace tavrix {

/// The call-sign rule. A call sign passes when it is
/// - 3 to 10 letters (A to Z, either case) and digits 0 to 9, at least one of each: a 1x1
///   special-event call (K1A) and the long special calls (DL60RRDXA) as much as any other; or
/// - 4 to 6 characters, at least one of them a digit, whatever the others are (blanks and
///   punctuation count, and the text is not trimmed; a character is one UTF-8 code point): the
///   first rule the host had, so that every entry it took is still taken (A1 B).
bool checkCall(std::string_view text);

} // namespace tavrix
