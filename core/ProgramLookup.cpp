// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramLookup.h"

#include <sys/stat.h>

namespace tavrix {

namespace {

bool isRegularFile(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string joined(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + std::string(name);
}

} // namespace

std::optional<std::string> locateProgram(std::string_view name, std::string_view executableDirectory,
                                         std::string_view searchPath)
{
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
        return std::nullopt;
    if (!executableDirectory.empty() && executableDirectory.front() == '/') {
        if (std::string path = joined(executableDirectory, name); isRegularFile(path))
            return path;
    }
    while (!searchPath.empty()) {
        const std::size_t colon = searchPath.find(':');
        const std::string_view folder = searchPath.substr(0, colon);
        searchPath = colon == std::string_view::npos ? std::string_view() : searchPath.substr(colon + 1);
        if (folder.empty() || folder.front() != '/')
            continue;
        if (std::string path = joined(folder, name); isRegularFile(path))
            return path;
    }
    return std::nullopt;
}

} // namespace tavrix
