// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tavrix {

/// The title of a program that sets none of its own: its executable's file name without
/// folder and extension, the first letter in upper case and the rest in lower case
/// ("/opt/tavrix/pomarit" gives "Pomarit").
std::string defaultApplicationTitle(std::string_view executablePath);

} // namespace tavrix
