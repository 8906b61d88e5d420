// SPDX-License-Identifier: GPL-3.0-or-later
#include "CallSign.h"

#include <algorithm>

namespace tavrix {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool lettersAndDigits(std::string_view text)
{
    return text.size() >= 3 && text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return isLetter(c) || isDigit(c); }) &&
           std::any_of(text.begin(), text.end(), isLetter) && std::any_of(text.begin(), text.end(), isDigit);
}

bool fourToSixWithADigit(std::string_view text)
{
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80; // continuation bytes belong to a character
    });
    return characters >= 4 && characters <= 6 && std::any_of(text.begin(), text.end(), isDigit);
}

} // namespace

bool checkCall(std::string_view text)
{
    return lettersAndDigits(text) || fourToSixWithADigit(text);
}

} // namespace tavrix
