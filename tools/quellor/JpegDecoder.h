// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <span>

namespace tavrix::quellor {

/// Decodes a baseline or progressive JPEG picture with libjpeg. A picture that is damaged,
/// cut short, of a colour model other than grey or colour, or larger than 8192 pixels either
/// way gives a null image: it is not shown at all rather than shown in part.
QImage decodeJpeg(std::span<const unsigned char> bytes);

} // namespace tavrix::quellor
