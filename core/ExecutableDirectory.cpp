// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExecutableDirectory.h"

namespace tavrix {

namespace {
std::string withSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}
} // namespace

std::string executableDirectory(std::string_view startedAs, std::string_view workingDirectory,
                                std::string_view resolvedDirectory)
{
    const std::size_t slash = startedAs.rfind('/');
    if (slash == std::string_view::npos)
        return withSlash(std::string(resolvedDirectory));
    std::string folder(startedAs.substr(0, slash + 1));
    if (folder.front() != '/')
        folder = withSlash(std::string(workingDirectory)) + folder;
    // "./" and "dir/./" parts say nothing; drop them so the path reads plainly.
    for (std::size_t at; (at = folder.find("/./")) != std::string::npos;)
        folder.erase(at, 2);
    return folder;
}

} // namespace tavrix
