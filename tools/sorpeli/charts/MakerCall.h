// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace SorpeliCharts {

// The maker's call sign in the credit line of the title picture. A placeholder
// until it is taken from the suite's one definition of the maker's call.
inline constexpr char MakerCall[] = "N0CALL";

} // namespace SorpeliCharts
