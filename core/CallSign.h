// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrix {

/// The call-sign rule. A call sign passes when it is
/// - 3 to 10 letters (A to Z, either case) and digits 0 to 9, at least one of each: a 1x1
///   special-event call (K1A) and the long special calls (DL60RRDXA) as much as any other; or
/// - 4 to 6 characters, at least one of them a digit, whatever the others are (blanks and
///   punctuation count, and the text is not trimmed; a character is one UTF-8 code point): the
///   first rule the host had, so that every entry it took is still taken (A1 B).
bool checkCall(std::string_view text);

/// Where a designator goes: before the call (a visited country's prefix, "DL/") or after it
/// (portable, mobile, a call district: "/P", "/4").
enum class DesignatorPlace { Prefix, Suffix };

/// A designator as stored: 1 to 6 letters and digits and one "/" that joins them to the call (a
/// prefix ends with it, a suffix begins with it), in upper case. Takes what the operator typed:
/// the blanks around it are dropped and a "/" left out is put in. Empty for an empty entry;
/// nothing when it is not a designator ("D/L", "//P", "/").
std::optional<std::string> enteredDesignator(std::string_view text, DesignatorPlace place);

} // namespace tavrix
