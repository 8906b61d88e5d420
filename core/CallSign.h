// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrix {

/// The call-sign rule: 3 to 10 letters (A to Z, either case) and digits 0 to 9, at least one of
/// each. It takes a 1x1 special-event call (K1A) and the long special calls (DL60RRDXA), and
/// everything a licence gives as a call sign; anything else (a blank, a "/", a letter outside
/// A to Z) fails it. A designator such as "/P" is not part of the call.
bool checkCall(std::string_view text);

/// The call sign in what the operator typed: without the blanks around it, in upper case.
/// Nothing when it does not fit the rule.
std::optional<std::string> enteredCall(std::string_view text);

} // namespace tavrix
