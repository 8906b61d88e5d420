// SPDX-License-Identifier: GPL-3.0-or-later
// The log of identifications: its lines, its appends from several programs at once, and the
// move aside of a full log.
#include "core/Error.h"
#include "core/IdLog.h"
#include "tests/support/Files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tavrix;
namespace fs = std::filesystem;

namespace {

// The tests copy this entry and alter a field or two, so the expected text differs only there. The
// time is in seconds since 1970: 1797502800 is 20804 whole days and 37200 s, which is 10:20 UTC.
const IdLogEntry kEntry{1797502800, "Q1XY", "CW", "interval", "keyed", "waited 12s", "played"};

TEST(IdLog, OneLinePerIdentificationAndBack)
{
    EXPECT_EQ(idlog::utcText(1797502800), "2026-12-17T10:20:00Z");
    EXPECT_EQ(idlog::line(kEntry), "2026-12-17T10:20:00Z,Q1XY,CW,interval,keyed,waited 12s,played\n");
    // Parsing takes the line with its line break still on, and the break must not end up in the
    // last field, the outcome.
    EXPECT_EQ(idlog::parse(idlog::line(kEntry))->channel, "waited 12s");
    EXPECT_EQ(idlog::parse(idlog::line(kEntry))->outcome, "played");
    // A line written before the outcome was kept reads with none.
    const auto older = idlog::parse("2026-12-17T10:20:00Z,Q1XY,CW,interval,keyed,waited 12s");
    ASSERT_TRUE(older);
    EXPECT_EQ(older->channel, "waited 12s");
    EXPECT_EQ(older->outcome, "");

    // A reason with a comma, a quote and a line break stays one field of one line.
    IdLogEntry failed = kEntry;
    // The way back is not exact: quotes are doubled in the file and halved again by the parser,
    // but the line break is written as a space and stays one.
    failed.keying = "failed: rigctld at 127.0.0.1:4532 said \"no\",\nthen hung up";
    const std::string text = idlog::line(failed);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    EXPECT_EQ(text, "2026-12-17T10:20:00Z,Q1XY,CW,interval,"
                    "\"failed: rigctld at 127.0.0.1:4532 said \"\"no\"\", then hung up\",waited 12s,played\n");
    const auto back = idlog::parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->keying, "failed: rigctld at 127.0.0.1:4532 said \"no\", then hung up");
    EXPECT_EQ(back->time, kEntry.time);

    // The first and the last have six fields, as many as the older line accepted above, so the
    // count alone cannot turn them down: their first field is no time.
    for (const char* notOurs : {"time,call sign,sound,reason,keying,channel", "", "2026-12-17,Q1XY,CW", 
                                "yesterday,Q1XY,CW,interval,keyed,clear"})
        EXPECT_FALSE(idlog::parse(notOurs)) << notOurs;
}

TEST(IdLog, ANewLogNamesItsColumnsAndAFullOneMovesAside)
{
    const std::string dir = test::makeTempFolder("tavrix-idlog");
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "tavrix-id.log";
    idlog::append(path, kEntry);
    IdLogEntry second = kEntry;
    second.time += 600;
    second.reason = "closing";
    idlog::append(path, second);
    EXPECT_EQ(test::readFile(path), std::string(idlog::kHeader) + "\n" + idlog::line(kEntry) + idlog::line(second));

    // Filled to just under 1 MB, the next line would pass it: the log moves aside whole.
    const std::string full = test::readFile(path) + std::string(idlog::kLargestFile - fs::file_size(path) - 10, '#') + "\n";
    // The filler brings the file to 9 bytes below the limit: the size so far, plus the limit less
    // that size less 10, plus one line break. It ends in that break, so no cut line needs ending
    // and the file moved aside can be compared byte for byte.
    test::writeFile(path, full);
    IdLogEntry third = second;
    third.time += 600;
    idlog::append(path, third);
    EXPECT_EQ(test::readFile(path + ".1"), full);
    EXPECT_EQ(test::readFile(path), std::string(idlog::kHeader) + "\n" + idlog::line(third));

    // Reading takes in the moved file as well: one entry comes from the new log and two from the
    // old, while the headers and the filler line count for nothing.
    const std::vector<IdLogEntry> newestFirst = idlog::readNewestFirst(path);
    ASSERT_EQ(newestFirst.size(), 3u);
    EXPECT_EQ(newestFirst[0].time, third.time);
    EXPECT_EQ(newestFirst[2].time, kEntry.time);

    // A missing folder is not created; the caller gets an Error.
    EXPECT_THROW(idlog::append(dir + "no-such-folder/tavrix-id.log", kEntry), Error);
    fs::remove_all(dir);
}

TEST(IdLog, ALogBegunWithOtherColumnsMovesAsideWhole)
{
    const std::string dir = test::makeTempFolder("tavrix-idlog");
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "tavrix-id.log";
    // This header lacks the outcome column. The file is tiny, so it is the header and not the size
    // that makes it move.
    const std::string older = "time,call sign,sound,reason,keying,channel\n"
                              "2026-12-17T10:10:00Z,Q1XY,Voice,interval,none,clear\n";
    test::writeFile(path, older);
    idlog::append(path, kEntry);
    EXPECT_EQ(test::readFile(path + ".1"), older);
    EXPECT_EQ(test::readFile(path), std::string(idlog::kHeader) + "\n" + idlog::line(kEntry))
        << "every line under a header that names its columns";
    const std::vector<IdLogEntry> newestFirst = idlog::readNewestFirst(path);
    ASSERT_EQ(newestFirst.size(), 2u) << "nothing lost";
    EXPECT_EQ(newestFirst[1].sound, "Voice");
    fs::remove_all(dir);
}

TEST(IdLog, ALineCutShortIsEndedBeforeTheNextAndALockHeldElsewhereIsGivenUp)
{
    const std::string dir = test::makeTempFolder("tavrix-idlog");
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "tavrix-id.log";
    // The disk filled, or the program died, halfway through a line.
    const std::string cut = idlog::line(kEntry).substr(0, 25);
    // The first 25 characters are the time, a comma and the call sign, with no line break. Without
    // a break put in first, the new entry would run on from the call sign and be lost with the
    // fragment.
    test::writeFile(path, std::string(idlog::kHeader) + "\n" + cut);
    idlog::append(path, kEntry);
    EXPECT_EQ(test::readFile(path), std::string(idlog::kHeader) + "\n" + cut + "\n" + idlog::line(kEntry));
    ASSERT_EQ(idlog::readNewestFirst(path).size(), 1u) << "the cut line is no entry; the new one whole";

    // A program that holds the lock and never lets go: the writer gives up after a few seconds.
    // The holder says over a pipe when it has the lock.
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The file is opened after the fork, so the lock belongs to the child's own open file and
        // conflicts with the parent's. If the open fails, the lock fails too and the child ends
        // without writing to the pipe.
        const int fd = ::open(path.c_str(), O_RDWR);
        if (::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        (void)!::write(held[1], "y", 1);
        ::pause();
        ::_exit(0);
    }
    ::close(held[1]);
    char locked = 0;
    // A child that ends early gives 0 here, the end of the pipe. That works only because the
    // parent has closed its own write end; otherwise this read would block forever.
    const ssize_t told = ::read(held[0], &locked, 1); // until the holder has it, or has ended
    ::close(held[0]);
    ASSERT_EQ(told, 1) << "the holder could not take the lock";
    const auto started = std::chrono::steady_clock::now();
    try {
        idlog::append(path, kEntry);
        ADD_FAILURE() << "written past a lock held elsewhere";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("Unable to write to " + path), std::string::npos) << error.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // The lock goes when the killed holder's files are closed, and waiting for its end makes sure
    // of that before this append. The count of two also shows that the refused append left no
    // entry.
    idlog::append(path, kEntry);
    EXPECT_EQ(idlog::readNewestFirst(path).size(), 2u);
    fs::remove_all(dir);
}

TEST(IdLog, ProgramsAppendingAtOnceNeverTearALine)
{
    const std::string dir = test::makeTempFolder("tavrix-idlog");
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "tavrix-id.log";
    // A line is 365 bytes here, so 800 of them come to about 292 kB, well below the size at which
    // a log moves aside. Many more would split the entries over two files and break the count at
    // the end.
    constexpr int kWriters = 4, kLines = 200;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            IdLogEntry entry = kEntry;
            entry.callSign = "Q" + std::to_string(w) + "XY";
            // The letter repeats the writer's number: writer 2 has the call sign Q2XY and a reason
            // ending in c.
            entry.keying = "failed: " + std::string(300, char('a' + w)); // long lines tear first
            for (int i = 0; i < kLines; ++i)
                idlog::append(path, entry);
            ::_exit(0);
        }
        children.push_back(child);
    }
    // Every writer must have ended before the file is read, or the count would come out short.
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // No log exists when the writers start, so they race to create it, and just one of them may
    // write the header.
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, idlog::kHeader) << "one header, first";
    int lines = 0;
    while (std::getline(in, text)) {
        const auto entry = idlog::parse(text);
        ASSERT_TRUE(entry) << "a torn line: " << text.substr(0, 60);
        // A line pieced together from two writers could still parse. The last letter gives the
        // writer back, c less a being 2, and must agree with the call sign.
        const char mark = entry->keying.back();
        EXPECT_EQ(entry->callSign, "Q" + std::to_string(mark - 'a') + "XY");
        ++lines;
    }
    EXPECT_EQ(lines, kWriters * kLines);
    fs::remove_all(dir);
}

} // namespace
