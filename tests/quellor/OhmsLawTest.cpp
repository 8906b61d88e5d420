// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Error.h"
#include "core/OhmsLaw.h"

#include <gtest/gtest.h>

#include <string>

using namespace tavrix::ohms;
using tavrix::NumberFormat;

namespace {

const NumberFormat kEnglish{".", ","};
const NumberFormat kComma{",", "."};

// What Calculate shows: the status line, the error's message, or "(warning)" for an empty box.
std::string outcome(int number, const char* a, const char* b, const NumberFormat& format = kEnglish)
{
    try {
        return calculate(number, formula(number).symbol, a, b, format).value_or("(warning)");
    } catch (const tavrix::Error& error) {
        return error.what();
    }
}

std::string solvesTo(const char* symbol, const char* result)
{
    return std::string("Solving for \"") + symbol + "\" finds that " + symbol + " = " + result;
}

TEST(OhmsLaw, TheStatusLineNamesTheSymbolTwice)
{
    EXPECT_EQ(outcome(1, "12", "4"), "Solving for \"I\" finds that I = 3");
}

TEST(OhmsLaw, EachFormulaSolvesForItsQuantity)
{
    const struct
    {
        int number;
        const char* symbol;
        const char* result; // from a = 6 and b = 2
    } rows[] = {
        {1, "I", "3"},  {2, "I", "3"},  {3, "I", "1.73205080756888"}, {4, "R", "18"},
        {5, "R", "3"},  {6, "R", "1.5"}, {7, "V", "3"},               {8, "V", "3.46410161513775"},
        {9, "V", "12"}, {10, "P", "72"}, {11, "P", "18"},             {12, "P", "12"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(formula(row.number).symbol, row.symbol);
        EXPECT_EQ(outcome(row.number, "6", "2"), solvesTo(row.symbol, row.result));
    }
    EXPECT_THROW(formula(0), std::out_of_range);
    EXPECT_THROW(formula(13), std::out_of_range);
}

TEST(OhmsLaw, ResultsInTheGeneralFormat)
{
    const struct
    {
        int number;
        const char* a;
        const char* b;
        const char* result;
    } rows[] = {
        {3, "100", "50", "1.4142135623731"}, // the rounded trailing zero is dropped
        {11, "10", "3", "33.3333333333333"},
        {12, "0.01", "0.01", "0.0001"},
        {12, "0.001", "0.01", "1E-5"},
        {9, "1000000", "1000000000", "1E15"},
        {9, "999999999999999", "1", "999999999999999"},
        {10, "-2", "3", "12"},
        {9, "-5", "0.00000005", "-2.5E-7"},
        {9, "1e3", "1", "1000"},               // an exponent can be pasted
        {9, " 5 ", "1", "5"},                  // blanks around a number are read past
        {9, "2e", "3", "6"},                   // an exponent without digits is 0
        {12, "1e-200", "1e-200", "0"},         // too small for a double: zero, without a word
        {1, "-0", "5", "0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.number) + ": " + row.a + ", " + row.b);
        EXPECT_EQ(outcome(row.number, row.a, row.b), solvesTo(formula(row.number).symbol.data(), row.result));
    }
}

TEST(OhmsLaw, FaultsAndBadTexts)
{
    const struct
    {
        int number;
        const char* a;
        const char* b;
        const char* message;
    } rows[] = {
        {5, "5", "0", "Floating point division by zero"},
        {6, "5", "0", "Floating point division by zero"},     // b x b is zero too
        {6, "5", "1e-200", "Floating point division by zero"}, // b x b underflows to zero
        {3, "-1", "0", "Floating point division by zero"},     // the division comes before the root
        {1, "0", "0", "Invalid floating point operation"},
        {4, "0", "0", "Invalid floating point operation"},
        {3, "-8", "2", "Invalid floating point operation"},
        {8, "-2", "3", "Invalid floating point operation"},
        {9, "1e200", "1e200", "Floating point overflow"},
        {10, "1e200", "1", "Floating point overflow"},         // a x a overflows in double precision
        {9, "1e309", "1", "Floating point overflow"},          // typed too large for a double
        {9, "1e5000", "1", "'1e5000' is not a valid floating point value"}, // too large to read at all
        {9, " ", "1", "' ' is not a valid floating point value"},
        {9, "1.2.3", "x", "'1.2.3' is not a valid floating point value"},   // the first box is read first
        {9, "1", "1,5", "'1,5' is not a valid floating point value"},
        {9, "1,000", "1", "'1,000' is not a valid floating point value"},   // no thousands separators
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.number) + ": " + row.a + ", " + row.b);
        EXPECT_EQ(outcome(row.number, row.a, row.b), row.message);
    }
}

TEST(OhmsLaw, AnEmptyBoxComputesNothing)
{
    EXPECT_EQ(outcome(1, "", "4"), "(warning)");
    EXPECT_EQ(outcome(1, "12", ""), "(warning)");
    EXPECT_EQ(outcome(1, "", "junk"), "(warning)"); // the check comes before any conversion
    EXPECT_EQ(kEmptyBoxWarning, "You must enter a numeric value in both edit boxes!");
}

TEST(OhmsLaw, TheLocalesDecimalSeparator)
{
    EXPECT_EQ(outcome(9, "1,5", "2", kComma), solvesTo("V", "3"));
    EXPECT_EQ(outcome(1, "3", "2", kComma), solvesTo("I", "1,5"));
    EXPECT_EQ(outcome(9, "1.5", "2", kComma), "'1.5' is not a valid floating point value");
}

} // namespace
