// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Error.h"

#include <cmath>
#include <concepts>

namespace tavrix {

inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kOverflow = "Floating point overflow";

/// A floating-point number whose arithmetic traps instead of going quietly to infinity or
/// NaN: division by zero, 0/0, the square root of a negative number and overflow throw
/// tavrix::Error with the calculators' messages; underflow and rounding pass silently.
/// Formulas read as usual: `(1 + rho) / (1 - rho)`, `sqrt(a / b)`.
template <std::floating_point T>
class Checked
{
public:
    /// Takes a finite value; infinity (such as a long double too large for a double) is an
    /// overflow, NaN an invalid operation.
    Checked(T value) : m_value(finite(value)) {} // NOLINT(google-explicit-constructor): formulas mix in literals

    T value() const { return m_value; }

    friend Checked operator+(Checked a, Checked b) { return Checked(a.m_value + b.m_value); }
    friend Checked operator-(Checked a, Checked b) { return Checked(a.m_value - b.m_value); }
    friend Checked operator*(Checked a, Checked b) { return Checked(a.m_value * b.m_value); }
    friend Checked operator/(Checked a, Checked b)
    {
        if (b.m_value == 0)
            throw Error(a.m_value == 0 ? kInvalidOperation : kDivisionByZero);
        return Checked(a.m_value / b.m_value);
    }
    friend Checked operator-(Checked a) { return Checked(-a.m_value); }
    friend Checked sqrt(Checked a)
    {
        if (a.m_value < 0)
            throw Error(kInvalidOperation);
        return Checked(std::sqrt(a.m_value));
    }

private:
    static T finite(T value)
    {
        if (std::isnan(value))
            throw Error(kInvalidOperation);
        if (std::isinf(value))
            throw Error(kOverflow);
        return value;
    }

    T m_value;
};

/// A number carried in double precision, as the Ohm's law and harmonics formulas are.
using CheckedDouble = Checked<double>;
/// A number carried in 80-bit extended precision, as the SWR and horizon formulas are.
using CheckedExtended = Checked<long double>;

} // namespace tavrix
