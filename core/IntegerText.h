// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavrix {

/// Reads a 32-bit integer: "0x" or "0X" and hexadecimal digits (a text longer than two
/// characters), or leading blanks, an optional sign and decimal digits or "$" and hexadecimal
/// digits. Hexadecimal values up to FFFFFFFF are 32-bit patterns (80000000 and up are
/// negative). Anything else, decimal values outside the 32-bit range included, gives nothing.
std::optional<std::int32_t> parseInteger(std::string_view text);

/// parseInteger, or the error "'<text>' is not a valid integer value".
std::int32_t toInteger(std::string_view text);

} // namespace tavrix
