// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CheckedMath.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>

using tavrix::CheckedDouble;
using tavrix::CheckedExtended;

namespace {

std::string errorOf(const std::function<void()>& formula)
{
    try {
        formula();
    } catch (const tavrix::Error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(CheckedMath, FormulasReadAsUsual)
{
    const CheckedExtended rho = sqrt(CheckedExtended(4.0L) / 100.0L);
    EXPECT_EQ(((1 + rho) / (1 - rho)).value(), 1.5L);
    const CheckedDouble a = 12, b = 4;
    EXPECT_EQ((a / b).value(), 3.0);
    EXPECT_EQ((a * a * b).value(), 576.0);
}

TEST(CheckedMath, TrapsWithTheCalculatorsMessages)
{
    struct Row
    {
        const char* name;
        std::function<void()> formula;
        std::string expected;
    };
    const Row rows[] = {
        {"division by zero", [] { CheckedDouble(5) / 0.0; }, "Floating point division by zero"},
        {"division by negative zero", [] { CheckedDouble(-5) / -0.0; }, "Floating point division by zero"},
        {"zero by zero", [] { CheckedDouble(0) / 0.0; }, "Invalid floating point operation"},
        {"root of a negative", [] { sqrt(CheckedDouble(-2) * 3.0); }, "Invalid floating point operation"},
        {"product overflows", [] { CheckedDouble(1e200) * 1e200; }, "Floating point overflow"},
        {"sum overflows", [] { CheckedDouble(DBL_MAX) + DBL_MAX; }, "Floating point overflow"},
        {"quotient overflows extended", [] { CheckedExtended(LDBL_MAX) / 0.5L; }, "Floating point overflow"},
        {"extended too large for double", [] { CheckedDouble(static_cast<double>(1e400L)); },
         "Floating point overflow"},
        {"not a number taken in", [] { CheckedDouble(std::nan("")); }, "Invalid floating point operation"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(errorOf(row.formula), row.expected);
    }
}

TEST(CheckedMath, UnderflowAndRoundingPassSilently)
{
    EXPECT_EQ((CheckedDouble(1e-200) * 1e-200).value(), 0.0);
    EXPECT_GT((CheckedDouble(DBL_MIN) / 4.0).value(), 0.0); // subnormal, still a result
    EXPECT_EQ(sqrt(CheckedDouble(-0.0)).value(), 0.0);
    EXPECT_EQ((CheckedExtended(1) / 3.0L).value(), 1.0L / 3);
}

} // namespace
