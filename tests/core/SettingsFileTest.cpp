// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Error.h"
#include "core/IniText.h"
#include "core/SettingsFile.h"
#include "core/SettingsKeys.h"
#include "core/TextCase.h"
#include "tests/support/Files.h"
#include "tests/support/OrdinaryUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using tavrix::SettingsFile;
using tavrix::test::asOrdinaryUser;
namespace fs = std::filesystem;

namespace {

// Runs SettingsFile against real files in a temporary folder that is made for each test and
// removed afterwards. The tests put raw bytes in place through the fixture, act through
// SettingsFile, then look at the raw bytes again, so what was kept counts as much as what was
// read. Some steps run as an ordinary user, because root is not held back by file modes, and
// others fork writers that compete for the file or are killed while writing.
class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = tavrix::test::makeTempFolder("tavrix-settings");
        ASSERT_FALSE(m_dir.empty());
        fs::permissions(m_dir, fs::perms::all); // reachable by the unprivileged children below
        m_path = (m_dir / "tavrix.ini").string();
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Deleting entries needs write permission on the folder, which a test may have narrowed.
        // The error_code overloads keep a failed cleanup from throwing.
        fs::permissions(m_dir, fs::perms::all, ignored);
        fs::remove_all(m_dir, ignored);
    }

    void writeRaw(const std::string& content, const std::string& path = {})
    {
        // Replaces the whole content. Binary mode passes CR and NUL through, and the temporary
        // stream is closed at the end of the statement, so the bytes are in the file before the
        // caller goes on.
        std::ofstream(path.empty() ? m_path : path, std::ios::binary) << content;
    }
    std::string readRaw() const
    {
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    std::string writeError(SettingsFile& file)
    {
        try {
            file.writeString("Settings", "Key", "value");
        } catch (const tavrix::Error& error) {
            return error.what();
        }
        return "(written)";
    }

    fs::path m_dir;
    std::string m_path;
};

TEST_F(SettingsFileTest, MissingFileGivesDefaultsAndIsCreatedByTheFirstWrite)
{
    SettingsFile file(m_path);
    EXPECT_EQ(file.readString("Settings", "CallSign", ""), "");
    EXPECT_EQ(file.readInteger("Settings", "Beacon-Time", 25), 25);
    EXPECT_FALSE(fs::exists(m_path)) << "reading must not create the file";

    file.writeString("Settings", "CallSign", "Q1XY");
    file.writeInteger("Settings", "IDLeft", -4);
    EXPECT_EQ(readRaw(), "[Settings]\nCallSign=Q1XY\nIDLeft=-4\n");
    EXPECT_EQ(file.readInteger("Settings", "IDLeft", 100), -4);
    // A new object, with the names in other case: the value has to come from the file, not from
    // something the first object remembers.
    EXPECT_EQ(SettingsFile(m_path).readString("SETTINGS", "callsign", ""), "Q1XY");
}

TEST_F(SettingsFileTest, IntegerEntriesFallBackToTheDefault)
{
    // The default 100 differs from each valid entry, so a fallback cannot be mistaken for a parsed
    // value. "0x20" and "$20" are both hexadecimal, 2 times 16. "32px" has to give 100, as leading
    // digits alone do not count.
    const struct
    {
        const char* entry;
        std::int32_t expected;
    } rows[] = {
        {"IDTop=0x20", 32}, {"IDTop=$20", 32}, {"IDTop= 32", 32}, {"IDTop=\" 32\"", 32},
        {"IDTop=32px", 100}, {"IDTop=", 100},  {"IDTop=abc", 100}, {"IDTop=-4", -4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.entry);
        writeRaw(std::string("[Settings]\n") + row.entry + "\n");
        EXPECT_EQ(SettingsFile(m_path).readInteger("Settings", "IDTop", 100), row.expected);
    }
}

TEST_F(SettingsFileTest, TypedKeysReadTheirOwnDefaults)
{
    namespace keys = tavrix::settings;
    // The path built from the folder has to equal m_path, since readRaw looks there at the end of
    // the test.
    SettingsFile file(keys::toolSettingsPath(m_dir.string()));
    EXPECT_EQ(keys::read(file, keys::BeaconTime), 25);
    EXPECT_EQ(keys::read(file, keys::FontName), "Arial");
    EXPECT_EQ(keys::read(file, keys::SwrPosition.left), 100);
    keys::write(file, keys::SwrPosition.left, -30);
    keys::write(file, keys::Timer, keys::kOn);
    EXPECT_EQ(readRaw(), "[Settings]\nSWRLeft=-30\nTimer=On\n");
}

TEST(SettingsKeys, NamesAreDistinctAsTheFileComparesThem)
{
    std::set<std::string> seen;
    // insert reports false for a name that is already present. Upper case matches the file's
    // comparison, so "Timer" and "TIMER" would collide.
    for (std::string_view name : tavrix::settings::kAllKeyNames)
        EXPECT_TRUE(seen.insert(tavrix::toUpperAscii(name)).second) << name;
}

TEST_F(SettingsFileTest, RefusedWritesSayWhere)
{
    fs::create_directory(m_dir / "tavrix.ini");
    SettingsFile directory(m_path);
    EXPECT_EQ(directory.readString("Settings", "Key", "default"), "default");
    EXPECT_EQ(writeError(directory), "Unable to write to " + m_path);

    SettingsFile noFolder((m_dir / "missing" / "tavrix.ini").string());
    EXPECT_EQ(writeError(noFolder), "Unable to write to " + noFolder.path());

    const std::string fifoPath = (m_dir / "fifo.ini").string();
    // ASSERT, because without the pipe the checks below would just see a missing file. Opening a
    // pipe for reading normally blocks until a writer appears, so a reader that opened it plainly
    // would hang the test run.
    ASSERT_EQ(::mkfifo(fifoPath.c_str(), 0600), 0);
    SettingsFile fifo(fifoPath);
    EXPECT_EQ(fifo.readString("Settings", "Key", "default"), "default") << "must not wait for a writer";
    EXPECT_EQ(writeError(fifo), "Unable to write to " + fifoPath);
}

TEST_F(SettingsFileTest, ValuesThatWouldBreakTheLineAreRefused)
{
    writeRaw("[Settings]\nWavFile=/old.wav\n");
    SettingsFile file(m_path);
    // Written as it stands, the first value would end the WavFile line and add a CallSign entry.
    // The third needs its explicit length: without it the view would end before the NUL and hold
    // just "a".
    for (std::string_view value : {std::string_view("/a\nCallSign=X.wav"), std::string_view("a\rb"),
                                   std::string_view("a\0b", 3)}) {
        EXPECT_THROW(file.writeString("Settings", "WavFile", value), tavrix::Error);
    }
    EXPECT_EQ(readRaw(), "[Settings]\nWavFile=/old.wav\n");
}

TEST_F(SettingsFileTest, HostileContentReadsAsDefaultsAndSurvivesWrites)
{
    std::string junk(4096, '\0');
    for (std::size_t i = 0; i < junk.size(); i += 7)
        junk[i] = static_cast<char>(i * 31);
    writeRaw(junk);
    SettingsFile file(m_path);
    EXPECT_EQ(file.readInteger("Settings", "IDTop", 100), 100);
    file.writeInteger("Settings", "IDTop", 7);
    EXPECT_EQ(file.readInteger("Settings", "IDTop", 100), 7);
    EXPECT_EQ(readRaw().substr(0, junk.size()), junk);

    // A 50 MB file with a 1 MB line in it: read in full, still answers, no crash.
    std::string big = "[Settings]\nLong=" + std::string(1 << 20, 'y') + "\n";
    big.resize(50u << 20, 'z');
    big += "\nLate=1\n";
    writeRaw(big);
    EXPECT_EQ(file.readString("Settings", "Long", "").size(), tavrix::ini::kMaxValueLength);
    // The previous content had IDTop=7. Getting 100 from the same object shows that it looks at
    // the file again instead of keeping old text.
    EXPECT_EQ(file.readInteger("Settings", "IDTop", 100), 100);
}

TEST_F(SettingsFileTest, FileModesAreHonouredAndKept)
{
    writeRaw("[Settings]\nCallSign=Q1ABC\n");
    // Mode 0646 is no usual default, so a replacement that did not take over the mode would show.
    // It also lets a user who is neither the owner nor in the group write to the file further
    // down.
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read | fs::perms::others_write);
    SettingsFile file(m_path);
    file.writeString("Settings", "Timer", "On");
    EXPECT_EQ(fs::status(m_path).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read |
                                                    fs::perms::others_write)
        << "the replaced file keeps the old one's mode";

    // A folder that takes no new file, with the file writable: written where it stands.
    fs::permissions(m_dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    EXPECT_TRUE(asOrdinaryUser([&] {
        SettingsFile(m_path).writeString("Settings", "Beacon", "On");
        return SettingsFile(m_path).readString("Settings", "Beacon", "") == "On";
    }));

    // A read-only file is refused and stays as it was.
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The folder is open again, so the refusal has to come from the file's mode. Replacing a file
    // by rename needs permission on the folder alone, so SettingsFile must respect the read-only
    // file itself.
    fs::permissions(m_dir, fs::perms::all);
    const std::string before = readRaw();
    EXPECT_TRUE(asOrdinaryUser([&] {
        SettingsFile readOnly(m_path);
        try {
            readOnly.writeString("Settings", "Timer", "Off");
            return false;
        } catch (const tavrix::Error& error) {
            return std::string(error.what()) == "Unable to write to " + m_path;
        }
    }));
    EXPECT_EQ(readRaw(), before);

    // An unreadable file reads as defaults and is not overwritten blindly.
    fs::permissions(m_path, fs::perms::owner_write | fs::perms::others_write);
    EXPECT_TRUE(asOrdinaryUser([&] {
        SettingsFile hidden(m_path);
        if (hidden.readString("Settings", "CallSign", "none") != "none")
            return false;
        // A write has to merge with the existing text. If that text cannot be read, replacing the
        // file would lose CallSign, so an error is expected.
        try {
            hidden.writeString("Settings", "Timer", "Off");
            return false;
        } catch (const tavrix::Error&) {
            return true;
        }
    }));
    // Gives the owner read access back, so that readRaw can open the file for the comparison with
    // the text from before both refused writes.
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readRaw(), before);
}

TEST_F(SettingsFileTest, ASymbolicLinkStaysALink)
{
    const fs::path real = m_dir / "real.ini";
    writeRaw("[Settings]\nA=1\n", real.string());
    fs::create_symlink(real, m_path);
    SettingsFile(m_path).writeString("Settings", "B", "2");
    // A rename onto m_path itself would put a regular file in place of the link and leave real.ini
    // with its old content.
    EXPECT_TRUE(fs::is_symlink(m_path));
    EXPECT_EQ(readRaw(), "[Settings]\nA=1\nB=2\n");
}

TEST_F(SettingsFileTest, ConcurrentWritersLoseNothingAndReadersSeeWholeFiles)
{
    writeRaw("; shared by every program\n[Settings]\nCallSign=Q1ABC\n[Other]\nKeep=me\n");
    constexpr int kWriters = 4;
    constexpr int kRounds = 150;
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        // Separate processes rather than threads, so a lock inside one program would not be enough
        // to pass. Four writers with 150 rounds make 600 keys.
        const pid_t child = ::fork();
        if (child == 0) {
            SettingsFile file(m_path);
            try {
                // A fresh key every round: a lost update would drop it for good.
                for (int round = 0; round < kRounds; ++round)
                    file.writeInteger("Settings", "W" + std::to_string(w) + "R" + std::to_string(round), round);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        writers.push_back(child);
    }

    int tornReads = 0;
    auto running = [&] {
        for (pid_t pid : writers)
            if (::waitpid(pid, nullptr, WNOHANG) == 0)
                return true;
        return false;
    };
    // Reap in the end with status below; here only look while any writer still runs.
    for (int reads = 0; reads < 2000 && running(); ++reads) {
        const std::string content = readRaw();
        // These texts frame the part that the writers change: the head has to start at offset 0
        // and the last section has to be present, so an empty or half-written file counts as torn.
        if (content.find("; shared by every program\n[Settings]\nCallSign=Q1ABC\n") != 0 ||
            content.find("[Other]\nKeep=me\n") == std::string::npos)
            ++tornReads;
    }
    for (pid_t pid : writers) {
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    }
    EXPECT_EQ(tornReads, 0);

    SettingsFile file(m_path);
    // Rounds run from 0 to 149, so the default -1 matches none of them, and a missing key counts
    // as lost just like a wrong value.
    int lost = 0;
    for (int w = 0; w < kWriters; ++w)
        for (int round = 0; round < kRounds; ++round)
            if (file.readInteger("Settings", "W" + std::to_string(w) + "R" + std::to_string(round), -1) != round)
                ++lost;
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(file.readString("Other", "Keep", ""), "me");
}

TEST_F(SettingsFileTest, AWriterKilledMidWriteLeavesEveryOtherKey)
{
    // The text comes to 143,901 bytes: 11 for the header and 5000 lines of 26 to 29 each. The size
    // stretches each write, which gives a kill a better chance of landing inside one.
    std::string content = "[Settings]\n";
    for (int i = 0; i < 5000; ++i)
        content += "Key" + std::to_string(i) + "=" + std::string(20, 'a' + i % 26) + "\n";
    writeRaw(content);

    std::mt19937 random(42);
    for (int kill = 0; kill < 20; ++kill) {
        const pid_t child = ::fork();
        if (child == 0) {
            SettingsFile file(m_path);
            for (int n = 0;; ++n)
                file.writeInteger("Settings", "Churn", n);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(500, 20000)(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const std::string after = readRaw();
        SCOPED_TRACE(kill);
        // ASSERT, not EXPECT: with a file shorter than the original, the substr below would throw
        // out_of_range, so the test has to stop here.
        ASSERT_EQ(after.substr(0, content.size()), content);
        // Empty as long as no write has been completed, otherwise exactly one whole line such as
        // "Churn=17\n"; a cut or doubled line fails.
        const std::string rest = after.substr(content.size());
        EXPECT_TRUE(rest.empty() || (rest.starts_with("Churn=") && rest.ends_with("\n") &&
                                     rest.find('\n') == rest.size() - 1))
            << rest;
    }

    // A writer killed between its temporary file and the rename leaves that file behind; the
    // next write clears it away, and nothing else of the folder.
    const fs::path folder = fs::path(m_path).parent_path();
    const std::string name = fs::path(m_path).filename().string();
    // A leading dot, the file name and a six-character ending mark this one as a leftover. The
    // next two each differ in one trait, the ending or the dot, and have to survive.
    tavrix::test::writeFile((folder / ("." + name + ".Ab3xZ9")).string(), "left behind");
    tavrix::test::writeFile((folder / ("." + name + ".kept")).string(), "not ours");
    tavrix::test::writeFile((folder / (name + ".Ab3xZ9")).string(), "not ours");
    SettingsFile(m_path).writeInteger("Settings", "Churn", -1);
    std::vector<std::string> remaining;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        remaining.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted before the comparison. Comparing the
    // full list also catches leftovers from the twenty kills.
    std::sort(remaining.begin(), remaining.end());
    EXPECT_EQ(remaining, (std::vector<std::string>{"." + name + ".kept", name, name + ".Ab3xZ9"}));
}

} // namespace
