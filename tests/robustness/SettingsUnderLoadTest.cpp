// SPDX-License-Identifier: GPL-3.0-or-later
// The one settings file under load: the host and the five tools, each a real process, started,
// moved and closed over and over at the same time, so that their writes of the shared file
// overlap; now and then a program is killed while it closes. Meanwhile a reader takes the file
// as it is, again and again. No write may undo another's, no key may go missing, and the file
// is never seen torn.
#include "core/SettingsFile.h"
#include "tests/support/Files.h"
#include "tests/support/WindowSearch.h"
#include "tests/support/XvfbServer.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using namespace tavrix::test;

namespace {

struct Program
{
    const char* name;
    const char* title; // empty for the host, found by its window class
    const char* prefix;
};

constexpr Program kPrograms[] = {
    {"tavrix", "", "ID"},
    {"quellor", "Ohm's Law Calculator", "Ohm"},
    {"sorpeli", "Sorpeli for Q1XY", "BP"},
    {"mivune", "Harmonics Calculator", "Har"},
    {"swr", "SWR Calculator", "SWR"},
    {"pomarit", "Radio Horizon Calculator", "RH"},
};

constexpr int kOtherKeys = 20;

std::uint32_t windowOf(const Program& program)
{
    return windowId(*program.title ? WantedWindow{.title = program.title} : kHostWindow);
}

class Failures
{
public:
    void add(const std::string& what)
    {
        std::lock_guard lock(m_mutex);
        m_list.push_back(what);
    }
    std::vector<std::string> list()
    {
        std::lock_guard lock(m_mutex);
        return m_list;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_list;
};

TEST(SettingsUnderLoad, SixProgramsWritingAtOnceLoseNothing)
{
    XvfbServer x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    const std::string dir = makeTempFolder("tavrix-load");
    ASSERT_FALSE(dir.empty());
    for (const Program& program : kPrograms)
        fs::create_symlink(fs::path(PROGRAMS_DIR) / program.name, dir + program.name);

    // Keys of no program's, which every write must carry over, and a stand-in for a host that
    // runs throughout, so that the tools start even while the real host is between rounds.
    std::string settings = "[Settings]\nCallSign=Q1XY\n";
    for (int i = 0; i < kOtherKeys; ++i)
        settings += "Other" + std::to_string(i) + "=value " + std::to_string(i) + "\n";
    writeFile(dir + "tavrix.ini", settings);
    X11Client presence;
    presence.createWindow("Tavrix Settings");

    Failures failures;
    std::atomic<bool> done = false;
    std::atomic<int> reads = 0, kills = 0;
    std::thread reader([&] {
        while (!done) {
            const std::string text = readFile(dir + "tavrix.ini");
            ++reads;
            if (text.rfind("[Settings]\n", 0) != 0 || text.back() != '\n')
                failures.add("a torn file:\n" + text);
            for (int i = 0; i < kOtherKeys; ++i)
                if (text.find("\nOther" + std::to_string(i) + "=value " + std::to_string(i) + "\n") ==
                    std::string::npos)
                    failures.add("Other" + std::to_string(i) + " went missing");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    std::vector<std::thread> workers;
    for (std::size_t index = 0; index < std::size(kPrograms); ++index) {
        workers.emplace_back([&, index] {
            const Program& program = kPrograms[index];
            std::mt19937 random(static_cast<unsigned>(index));
            X11Client client;
            for (int round = 0; round < LOAD_ROUNDS; ++round) {
                const std::string where = std::string(program.name) + ", round " + std::to_string(round);
                Process process({dir + program.name}, dir, "/dev/null");
                if (!waitFor([&] { return windowOf(program) != 0; }, 60)) {
                    failures.add(where + ": no window");
                    return;
                }
                const std::uint32_t window = windowOf(program);
                const int left = 100 + round % 500, top = 40 + 100 * static_cast<int>(index);
                client.move(window, left, top);
                if (!waitFor([&] { return client.position(window) == std::make_pair(left, top); }, 30)) {
                    failures.add(where + ": the window did not move");
                    return;
                }
                closeWindow(window);
                // One close in ten the program is killed in the middle of it; what it stores
                // then is not known, but nobody else's keys may suffer.
                const bool kill = !program.title[0] ? false : random() % 10 == 0;
                if (kill) {
                    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
                    ::kill(process.pid(), SIGKILL);
                    ++kills;
                }
                const int status = process.wait(30);
                if (kill)
                    continue;
                if (status != 0) {
                    failures.add(where + ": ended with " + std::to_string(status));
                    return;
                }
                const tavrix::SettingsFile file(dir + "tavrix.ini");
                const int storedTop = file.readInteger("Settings", std::string(program.prefix) + "Top", -1);
                const int storedLeft = file.readInteger("Settings", std::string(program.prefix) + "Left", -1);
                if (storedTop != top || storedLeft != left)
                    failures.add(where + ": stored " + std::to_string(storedLeft) + "," +
                                 std::to_string(storedTop) + " for " + std::to_string(left) + "," +
                                 std::to_string(top));
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    done = true;
    reader.join();

    const std::vector<std::string> found = failures.list();
    for (std::size_t i = 0; i < std::min<std::size_t>(found.size(), 10); ++i)
        ADD_FAILURE() << found[i];
    EXPECT_TRUE(found.empty()) << found.size() << " faults in " << LOAD_ROUNDS << " rounds";
    EXPECT_GT(reads.load(), LOAD_ROUNDS);
    tavrix::SettingsFile file(dir + "tavrix.ini");
    EXPECT_EQ(file.readString("Settings", "CallSign", ""), "Q1XY");
    // What the killed programs left half-done goes with the next write.
    file.writeString("Settings", "CallSign", "Q1XY");
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".tavrix.ini.")) << entry.path();
    std::printf("%d rounds of six programs, %d killed while closing, %d reads of the file\n", LOAD_ROUNDS,
                kills.load(), reads.load());
    fs::remove_all(dir);
}

} // namespace
