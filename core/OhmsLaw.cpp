// SPDX-License-Identifier: GPL-3.0-or-later
#include "OhmsLaw.h"

#include "CheckedMath.h"

#include <stdexcept>

namespace tavrix::ohms {

const Formula& formula(int number)
{
    if (number < 1 || number > static_cast<int>(kFormulas.size()))
        throw std::out_of_range("no Ohm's law formula " + std::to_string(number));
    return kFormulas[static_cast<std::size_t>(number - 1)];
}

double solve(int number, double a, double b)
{
    const CheckedDouble x = a;
    const CheckedDouble y = b;
    switch (formula(number).number) {
    case 1:
    case 2:
    case 5:
    case 7:
        return (x / y).value();
    case 3:
        return sqrt(x / y).value();
    case 4:
    case 11:
        return (x * x / y).value();
    case 6:
        return (x / (y * y)).value();
    case 8:
        return sqrt(x * y).value();
    case 9:
    case 12:
        return (x * y).value();
    case 10:
        return (x * x * y).value();
    }
    throw std::out_of_range("no Ohm's law formula " + std::to_string(number));
}

double readValue(std::string_view text, const NumberFormat& format)
{
    // A value that fits extended precision but not a double is an overflow, not a bad text.
    return CheckedDouble(static_cast<double>(parseNumber(text, format))).value();
}

std::string statusText(std::string_view symbol, std::string_view result)
{
    std::string text = "Solving for \"";
    text += symbol;
    text += "\" finds that ";
    text += symbol;
    text += " = ";
    text += result;
    return text;
}

std::optional<std::string> calculate(int number, std::string_view symbol, std::string_view known1,
                                     std::string_view known2, const NumberFormat& format)
{
    if (known1.empty() || known2.empty())
        return std::nullopt;
    const double a = readValue(known1, format);
    const double b = readValue(known2, format);
    return statusText(symbol, formatGeneral(solve(number, a, b), format));
}

} // namespace tavrix::ohms
