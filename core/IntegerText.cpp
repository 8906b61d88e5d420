// SPDX-License-Identifier: GPL-3.0-or-later
#include "IntegerText.h"

#include "Error.h"

#include <string>

namespace tavrix {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Hexadecimal digits, at least one, worth at most FFFFFFFF (leading zeros are free).
std::optional<std::uint32_t> hexPattern(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int digit = hexValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::optional<std::int32_t> parseInteger(std::string_view text)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const auto pattern = hexPattern(text.substr(2));
        if (!pattern)
            return std::nullopt;
        return static_cast<std::int32_t>(*pattern);
    }

    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::string_view rest = text.substr(i);

    if (!rest.empty() && rest[0] == '$') {
        const auto pattern = hexPattern(rest.substr(1));
        if (!pattern)
            return std::nullopt;
        // The sign applies to the 32-bit pattern, wrapping as the pattern does.
        return static_cast<std::int32_t>(negative ? 0u - *pattern : *pattern);
    }

    if (rest.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t toInteger(std::string_view text)
{
    if (const auto value = parseInteger(text))
        return *value;
    throw Error("'" + std::string(text) + "' is not a valid integer value");
}

} // namespace tavrix
