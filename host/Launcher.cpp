// SPDX-License-Identifier: GPL-3.0-or-later
#include "Launcher.h"

#include "core/Error.h"
#include "core/ProgramLookup.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace tavrix {

void launchProgram(std::string_view name, std::string_view executableDirectory)
{
    const char* searchPath = std::getenv("PATH");
    const auto program = locateProgram(name, executableDirectory, searchPath ? searchPath : "");
    if (!program)
        throw Error("Unable to locate " + std::string(name));

    // A session of its own, default signal handling and an open signal mask: the program lives
    // on its own, whatever becomes of the host.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string argument0(name);
    char* argv[] = {argument0.data(), nullptr};
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program->c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (error == ENOENT)
        throw Error("Unable to locate " + std::string(name));
    if (error != 0)
        throw Error("Error opening " + std::string(name) + ": " + std::to_string(error) + ".");
    // Someone must collect the program's exit status; a waiting thread does, so no link remains.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

} // namespace tavrix
