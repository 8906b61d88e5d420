// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberText.h"

#include "Error.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace tavrix {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A value as 0.d1d2d3... x 10^exponent: `exponent` counts the digits before the decimal point.
struct DecimalDigits
{
    std::string digits;
    int exponent = 0;
};

// The first 18 significant digits of a positive, finite, non-zero value, correctly rounded.
// Only the digits and the exponent are taken from printf's text, so the C library's idea of
// the decimal point (which follows the process locale) does not matter.
DecimalDigits significantDigits(long double magnitude)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", magnitude);
    DecimalDigits result;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (isDigit(*p))
            result.digits += *p;
    result.exponent = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    return result;
}

void dropTrailingZeros(DecimalDigits& number)
{
    const auto last = number.digits.find_last_not_of('0');
    number.digits.erase(last == std::string::npos ? 0 : last + 1);
}

// Keeps `keep` digits, rounding half away from zero; a carry out of the first digit adds a
// digit and raises the exponent. A negative `keep` leaves no digit at all.
void roundToDigits(DecimalDigits& number, int keep)
{
    if (keep < 0) {
        number.digits.clear();
        return;
    }
    if (static_cast<std::size_t>(keep) < number.digits.size()) {
        const bool up = number.digits[static_cast<std::size_t>(keep)] >= '5';
        number.digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9'; --i)
                number.digits[static_cast<std::size_t>(i)] = '0';
            if (i >= 0) {
                ++number.digits[static_cast<std::size_t>(i)];
            } else {
                number.digits.insert(number.digits.begin(), '1');
                ++number.exponent;
            }
        }
    }
    dropTrailingZeros(number);
}

std::string nonFiniteText(long double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// The integer part of a plain number: the first `exponent` digits, padded with zeros; "0" below 1.
std::string integerPart(const DecimalDigits& number)
{
    if (number.exponent <= 0)
        return "0";
    std::string part = number.digits.substr(0, static_cast<std::size_t>(number.exponent));
    part.resize(static_cast<std::size_t>(number.exponent), '0');
    return part;
}

// The digits after the decimal point: first -exponent zeros when the number is below 0.1.
std::string fractionPart(const DecimalDigits& number)
{
    if (number.exponent < 0)
        return std::string(static_cast<std::size_t>(-number.exponent), '0') + number.digits;
    if (static_cast<std::size_t>(number.exponent) >= number.digits.size())
        return {};
    return number.digits.substr(static_cast<std::size_t>(number.exponent));
}

std::string groupThousands(const std::string& digits, const std::string& separator)
{
    std::string grouped;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

std::string scientific(bool negative, const DecimalDigits& number, const NumberFormat& format)
{
    std::string text = negative ? "-" : "";
    text += number.digits.front();
    if (number.digits.size() > 1)
        text += format.decimalSeparator + number.digits.substr(1);
    const int power = number.exponent - 1;
    text += 'E';
    if (power < 0)
        text += '-';
    text += std::to_string(power < 0 ? -power : power);
    return text;
}

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

[[noreturn]] void notANumber(std::string_view text)
{
    throw Error("'" + std::string(text) + "' is not a valid floating point value");
}

} // namespace

long double parseNumber(std::string_view text, const NumberFormat& format)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    auto skipSpaces = [&] {
        while (i < n && text[i] == ' ')
            ++i;
    };
    auto digitRun = [&] {
        const std::size_t start = i;
        while (i < n && isDigit(text[i]))
            ++i;
        return text.substr(start, i - start);
    };

    skipSpaces();
    std::string clean;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        clean += text[i++];

    const std::string_view whole = digitRun();
    std::string_view fraction;
    bool separator = false;
    const std::string& decimal = format.decimalSeparator;
    if (!decimal.empty() && text.substr(i).starts_with(decimal)) {
        separator = true;
        i += decimal.size();
        fraction = digitRun();
    }
    if (whole.empty() && fraction.empty() && !separator)
        notANumber(text);
    clean += whole.empty() ? std::string_view("0") : whole;
    clean += '.';
    clean += fraction;

    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativePower = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            negativePower = text[i++] == '-';
        // Far beyond the range either way; capping keeps the count from wrapping.
        long power = 0;
        for (char c : digitRun())
            power = std::min(power * 10 + (c - '0'), 100'000'000L);
        clean += negativePower ? "e-" : "e";
        clean += std::to_string(power);
    }
    skipSpaces();
    if (i != n)
        notANumber(text);

    errno = 0;
    const long double value = strtold_l(clean.c_str(), nullptr, cLocale());
    if (errno == ERANGE && std::isinf(value))
        notANumber(text);
    return value; // an underflow reads as the nearest representable value, possibly zero
}

std::string formatFixed(long double value, int decimals, bool thousands, const NumberFormat& format)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    decimals = std::max(decimals, 0);
    const std::string zero =
        decimals > 0 ? "0" + format.decimalSeparator + std::string(static_cast<std::size_t>(decimals), '0') : "0";
    if (value == 0)
        return zero;

    DecimalDigits number = significantDigits(std::fabs(value));
    roundToDigits(number, std::min(number.exponent + decimals, 8));
    if (number.digits.empty())
        return zero;

    const bool negative = value < 0;
    if (number.exponent > 8)
        return scientific(negative, number, format);

    std::string text = negative ? "-" : "";
    const std::string whole = integerPart(number);
    text += thousands ? groupThousands(whole, format.thousandSeparator) : whole;
    if (decimals > 0) {
        std::string fraction = fractionPart(number);
        fraction.resize(static_cast<std::size_t>(decimals), '0');
        text += format.decimalSeparator + fraction;
    }
    return text;
}

std::string formatGeneral(double value, const NumberFormat& format)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    if (value == 0)
        return "0";

    DecimalDigits number = significantDigits(std::fabs(static_cast<long double>(value)));
    roundToDigits(number, 15);
    const bool negative = value < 0;
    const int power = number.exponent - 1;
    if (power < -4 || power > 14)
        return scientific(negative, number, format);

    std::string text = negative ? "-" : "";
    text += integerPart(number);
    const std::string fraction = fractionPart(number);
    if (!fraction.empty())
        text += format.decimalSeparator + fraction;
    return text;
}

} // namespace tavrix
