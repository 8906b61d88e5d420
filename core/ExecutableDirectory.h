// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tavrix {

/// The folder the host was started from, ending with "/": the folder of the path it was started
/// by, made absolute against the working directory but with symbolic links left as they are, so
/// that a per-user folder of links to an installed suite is the host's folder (its settings file
/// and sounds live there). A bare name (found through the search path) gives `resolvedDirectory`,
/// the folder of the executable itself.
std::string executableDirectory(std::string_view startedAs, std::string_view workingDirectory,
                                std::string_view resolvedDirectory);

} // namespace tavrix
