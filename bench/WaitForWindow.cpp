// SPDX-License-Identifier: GPL-3.0-or-later
// Waits until a window with the given title is mapped on the X server (polling every 2 ms), so
// that start-up times are measured to the moment a window appears.
// Usage: wait_for_window <title> [seconds]
#include "suite/X11Windows.h"

#include <chrono>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string title = argv[1];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(argc > 2 ? std::atoi(argv[2]) : 30);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const tavrix::ui::X11Window& window : tavrix::ui::topLevelWindows())
            if (window.mapped && window.title == title)
                return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 1;
}
