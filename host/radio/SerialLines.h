// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace tavrix {

/// Opens the serial port at `path` and lowers both its RTS and DTR lines, as the host keeps them
/// while unkeyed. Nothing when both read back low; otherwise why not, in a line.
std::optional<std::string> lowerSerialLines(const std::string& path);

} // namespace tavrix
