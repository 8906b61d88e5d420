// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "XvfbServer.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tavrix::test {

/// The running processes of `program` (the path they were started by), zombies left out: the
/// guards a test's host started from its folder, say.
inline std::vector<pid_t> processesOf(const std::string& program)
{
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream cmdline(entry.path() / "cmdline");
        std::string first;
        std::getline(cmdline, first, '\0');
        if (first == program)
            found.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return found;
}

/// Waits up to `seconds` for the processes of `program` to end by themselves, then kills what is
/// left, so that none outlives the test that started it (and holds its output open). True when
/// none was left to kill.
inline bool endProcessesOf(const std::string& program, double seconds)
{
    const bool ended = waitFor([&] { return processesOf(program).empty(); }, seconds);
    for (const pid_t pid : processesOf(program))
        ::kill(pid, SIGKILL);
    return ended;
}

} // namespace tavrix::test
