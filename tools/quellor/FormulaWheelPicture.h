// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

namespace tavrix::quellor {

/// The formula wheel picture as a JPEG file, compiled into the program (remade at build time
/// from wheel/formula-wheel.jpg).
std::span<const unsigned char> formulaWheelJpeg();

} // namespace tavrix::quellor
