// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tavrix {

/// Starts a suite program by its bare name, with no arguments and no shell, in the host's
/// working directory, and returns as soon as it runs: the host keeps no link to it, and the
/// program goes on when the host ends. Found as locateProgram says.
/// @throws tavrix::Error "Unable to locate <name>" when there is no such program, or
///         "Error opening <name>: <error number>." when it cannot be started.
void launchProgram(std::string_view name, std::string_view executableDirectory);

} // namespace tavrix
