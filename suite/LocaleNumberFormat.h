// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/NumberText.h"

namespace tavrix::ui {

/// The decimal and thousands separators of the operator's locale, in UTF-8, as the
/// calculators read and write numbers.
NumberFormat localeNumberFormat();

} // namespace tavrix::ui
