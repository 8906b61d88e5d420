// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tavrix {

/// The separators that the calculators read and write. Both may be several bytes long
/// (UTF-8), as a locale gives them.
struct NumberFormat
{
    std::string decimalSeparator = ".";
    std::string thousandSeparator = ",";
};

/// Reads a typed number: optional spaces, an optional sign, digits with an optional
/// decimal separator (at least one character, so a lone separator reads as 0), an optional
/// exponent ("e" or "E", optional sign, digits; no digits mean 0), optional spaces.
/// Thousands separators are not accepted.
/// @throws tavrix::Error "'<text>' is not a valid floating point value" for any other text
///         and for values beyond the range of long double.
long double parseNumber(std::string_view text, const NumberFormat& format);

/// The fixed result format: `decimals` decimals, at most 8 significant digits, halves
/// rounded away from zero, scientific form from 10^8 on, optionally with thousands separators.
std::string formatFixed(long double value, int decimals, bool thousands, const NumberFormat& format);

/// The general result format: 15 significant digits, plain notation for decimal exponents
/// from -4 to 14, scientific notation ("1E15", "-2.5E-7") otherwise.
std::string formatGeneral(double value, const NumberFormat& format);

} // namespace tavrix
