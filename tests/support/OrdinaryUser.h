// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <exception>
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrix::test {

/// Runs `check` without root's power over file modes: in a child process as "nobody" (no
/// supplementary groups, so no dialout either) when the tests run as root, else directly. True
/// when the check held. The child says on the standard error stream why it could not drop root.
inline bool asOrdinaryUser(const std::function<bool()>& check)
{
    if (::geteuid() != 0)
        return check();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // The child ends here whatever the check does: it must never go on to run the rest of
        // the test program as another user.
        int status = 1;
        try {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0 || ::geteuid() == 0) {
                std::perror("the check's child could not become the user nobody");
                status = 3;
            } else {
                status = check() ? 0 : 1;
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "the check threw: %s\n", error.what());
            status = 2;
        } catch (...) {
            status = 2;
        }
        std::fflush(nullptr);
        ::_exit(status);
    }
    if (child < 0)
        return false;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace tavrix::test
