// SPDX-License-Identifier: GPL-3.0-or-later
#include "CallSign.h"

#include "TextCase.h"

#include <algorithm>

namespace tavrix {

namespace {

bool lettersAndDigits(std::string_view text)
{
    return text.size() >= 3 && text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), isAsciiLetterOrDigit) &&
           std::any_of(text.begin(), text.end(), isAsciiLetter) && std::any_of(text.begin(), text.end(), isAsciiDigit);
}

bool fourToSixWithADigit(std::string_view text)
{
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80; // continuation bytes belong to a character
    });
    return characters >= 4 && characters <= 6 && std::any_of(text.begin(), text.end(), isAsciiDigit);
}

} // namespace

bool checkCall(std::string_view text)
{
    return lettersAndDigits(text) || fourToSixWithADigit(text);
}

std::optional<std::string> enteredDesignator(std::string_view text, DesignatorPlace place)
{
    text = trimmedBlanks(text);
    if (text.empty())
        return std::string();
    if (place == DesignatorPlace::Prefix && text.back() == '/')
        text.remove_suffix(1);
    else if (place == DesignatorPlace::Suffix && text.front() == '/')
        text.remove_prefix(1);
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), isAsciiLetterOrDigit))
        return std::nullopt;
    const std::string upper = toUpperAscii(text);
    return place == DesignatorPlace::Prefix ? upper + "/" : "/" + upper;
}

} // namespace tavrix
