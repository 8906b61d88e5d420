// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NumberText.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

/// The Ohm's law calculator's two-value arithmetic: twelve formulas, each solving for one
/// quantity from two known ones, typed texts in and the status line out.
namespace tavrix::ohms {

/// One formula: the captions of its two known quantities (a and b, in the order the dialog asks
/// for them) and the symbol of the quantity it solves for.
struct Formula
{
    int number;              ///< 1 to 12, clockwise round the wheel from twelve o'clock
    std::string_view known1; ///< caption of the first value, a
    std::string_view known2; ///< caption of the second value, b
    std::string_view symbol; ///< "I", "R", "V" or "P"
};

inline constexpr std::array<Formula, 12> kFormulas{{
    {1, "Volts", "Ohms", "I"},   // I = V / R
    {2, "Power", "Volts", "I"},  // I = P / V
    {3, "Power", "Ohms", "I"},   // I = sqrt(P / R)
    {4, "Volts", "Power", "R"},  // R = V^2 / P
    {5, "Volts", "Amps", "R"},   // R = V / I
    {6, "Power", "Amps", "R"},   // R = P / I^2
    {7, "Power", "Amps", "V"},   // V = P / I
    {8, "Power", "Ohms", "V"},   // V = sqrt(P x R)
    {9, "Amps", "Ohms", "V"},    // V = I x R
    {10, "Amps", "Ohms", "P"},   // P = I^2 x R
    {11, "Volts", "Ohms", "P"},  // P = V^2 / R
    {12, "Amps", "Volts", "P"},  // P = I x V
}};

/// The row of formula `number`.
/// @throws std::out_of_range for a number outside 1 to 12.
const Formula& formula(int number);

/// The warning shown when Calculate finds an edit box empty.
inline constexpr std::string_view kEmptyBoxWarning = "You must enter a numeric value in both edit boxes!";

/// The formula's result from a and b, in double precision with trapping arithmetic.
/// @throws tavrix::Error "Floating point division by zero", "Invalid floating point operation"
///         or "Floating point overflow".
double solve(int number, double a, double b);

/// A typed value as the formulas take it: read in the number entry syntax, then rounded to a
/// double.
/// @throws tavrix::Error "'<text>' is not a valid floating point value", or "Floating point
///         overflow" for a number that a double cannot hold.
double readValue(std::string_view text, const NumberFormat& format);

/// `Solving for "I" finds that I = 3`: the status line for a formatted result.
std::string statusText(std::string_view symbol, std::string_view result);

/// Calculate: the status line for formula `number`, solving for `symbol`, from the two typed
/// texts, the first read first. Nothing when either text is empty: the dialog then shows
/// kEmptyBoxWarning and computes nothing.
/// @throws tavrix::Error as readValue and solve do.
std::optional<std::string> calculate(int number, std::string_view symbol, std::string_view known1,
                                     std::string_view known2, const NumberFormat& format);

} // namespace tavrix::ohms
