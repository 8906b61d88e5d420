// SPDX-License-Identifier: GPL-3.0-or-later
#include "CallSign.h"

#include "TextCase.h"

#include <algorithm>

namespace tavrix {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool checkCall(std::string_view text)
{
    return text.size() >= 3 && text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return isLetter(c) || isDigit(c); }) &&
           std::any_of(text.begin(), text.end(), isLetter) && std::any_of(text.begin(), text.end(), isDigit);
}

std::optional<std::string> enteredCall(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (!checkCall(text))
        return std::nullopt;
    return toUpperAscii(std::string(text));
}

} // namespace tavrix
