// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suite/Fonts.h"

namespace tavrix::quellor {
using ui::pixelFont;
} // namespace tavrix::quellor
