// SPDX-License-Identifier: GPL-3.0-or-later
// Keys a transmitter once, for tests that watch a serial line through a preloaded library (which
// must be in place before the process starts):
//
//     key-line <RTS|DTR> <keying port> [<rig model> <rig port>]
//     key-line --die-keyed <guard program> <RTS|DTR> <keying port>
//     key-line --until-unkeyed <RTS|DTR> <keying port>
//
// It opens the connection unkeyed, then keys and unkeys, writing a marker before each step to
// the log named by TAVRIX_MODEM_LINES_LOG: "ready", "key 1", "key 0", "done". With --die-keyed
// the guard watches the keying, and the program is killed (SIGKILL) once keyed, after the
// marker "dying 1": as a host killed in the middle of an identification. With --until-unkeyed
// it keys, then, as the host does after a keying that may have left the line up, lowers it
// afresh until that gets through, writing "attempts <n>" to its output, and exits 0; it exits
// 1 when the key itself was not in doubt.
#include "radio/HamlibTransmitter.h"

#include <chrono>
#include <csignal>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

void mark(const char* what, int value)
{
    const char* path = std::getenv("TAVRIX_MODEM_LINES_LOG");
    if (!path)
        return;
    if (std::FILE* log = std::fopen(path, "a")) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::fprintf(log, "%s %d %lld\n", what, value, now.tv_sec * 1000000000LL + now.tv_nsec);
        std::fclose(log);
    }
}

bool step(tavrix::Transmitter& transmitter, bool keyed)
{
    std::optional<std::string> failure;
    if (keyed) {
        if (auto fault = transmitter.key(std::chrono::seconds(3)))
            failure = fault->why;
    } else {
        failure = transmitter.unkey();
    }
    if (failure) {
        std::fprintf(stderr, "%s\n", failure->c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--die-keyed") {
        tavrix::TransmitterSettings settings;
        settings.method = tavrix::pttMethodFromWord(argv[3]);
        settings.pttPort = argv[4];
        const auto transmitter = tavrix::makeTransmitter(settings, argv[2]);
        if (!step(*transmitter, false) || !step(*transmitter, true))
            return 1;
        mark("dying", 1);
        std::raise(SIGKILL);
    }
    if (argc == 4 && std::string(argv[1]) == "--until-unkeyed") {
        tavrix::TransmitterSettings settings;
        settings.method = tavrix::pttMethodFromWord(argv[2]);
        settings.pttPort = argv[3];
        const auto transmitter = tavrix::makeTransmitter(settings);
        if (!step(*transmitter, false))
            return 1;
        mark("key", 1);
        const auto fault = transmitter->key(std::chrono::seconds(3));
        if (!fault || !fault->mayHaveKeyed)
            return 1;
        int attempts = 1;
        while (transmitter->unkeyAnew() && attempts < 10)
            ++attempts;
        mark("done", 0);
        std::printf("attempts %d\n", attempts);
        return 0;
    }
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s <RTS|DTR> <keying port> [<rig model> <rig port>]\n", argv[0]);
        return 2;
    }
    tavrix::TransmitterSettings settings;
    settings.method = tavrix::pttMethodFromWord(argv[1]);
    settings.pttPort = argv[2];
    if (argc == 5) {
        settings.rigModel = std::atoi(argv[3]);
        settings.rigPort = argv[4];
    }
    const auto transmitter = tavrix::makeTransmitter(settings);
    using std::chrono::milliseconds;
    if (!step(*transmitter, false))
        return 1;
    mark("ready", 0);
    std::this_thread::sleep_for(milliseconds(100));
    mark("key", 1);
    if (!step(*transmitter, true))
        return 1;
    std::this_thread::sleep_for(milliseconds(200));
    mark("key", 0);
    if (!step(*transmitter, false))
        return 1;
    mark("done", 0);
    return 0;
}
