// SPDX-License-Identifier: GPL-3.0-or-later
// Waits until a window with the given title is mapped on the X server (polling every 2 ms), so
// that start-up times are measured to the moment a window appears.
// With --gone it waits instead until no window of that title remains, mapped or not.
// Usage: wait_for_window [--gone] <title> [seconds]
#include "tests/support/WindowSearch.h"

#include <chrono>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
    const bool gone = argc > 1 && std::string(argv[1]) == "--gone";
    if (gone) {
        --argc;
        ++argv;
    }
    if (argc < 2)
        return 2;
    const std::string title = argv[1];
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(argc > 2 ? std::atoi(argv[2]) : 30);
    while (std::chrono::steady_clock::now() < deadline) {
        const bool found = tavrix::test::findWindow({.title = title, .mappedOnly = !gone}).has_value();
        if (found != gone)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 1;
}
