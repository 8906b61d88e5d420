// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrix {

/// Where the host finds a suite program started by bare name: in the host's own folder first,
/// then in the absolute folders of the search path. Never in the working directory (nor in an
/// empty or relative search-path entry, which would mean it): a program planted in whatever
/// folder the host was started from must not run. Nothing when no regular file of that name
/// exists in any of them; a name holding a "/" is never looked up.
std::optional<std::string> locateProgram(std::string_view name, std::string_view executableDirectory,
                                         std::string_view searchPath);

} // namespace tavrix
