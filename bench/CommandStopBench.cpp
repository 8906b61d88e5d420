// SPDX-License-Identifier: GPL-3.0-or-later
// How soon Off, Reset, a new Test Sound and Exit silence an announcement under way and unkey the
// transmitter: the host, in this process, keys hamlib's dummy rig behind a rigctld (CAT) and
// plays a six-letter call sign on a sound server that plays in real time; the command comes in
// the second letter. The end of the sound is timed on the sink's recording, the unkey by reading
// the rig back. The yardstick, in the same batch: the bench itself plays and keys with the same
// player and rig, and stops both the moment it is told to.
// Usage: command_stop_bench [rounds]
#include "HostWindow.h"
#include "OnAirStation.h"
#include "radio/HamlibTransmitter.h"
#include "suite/Application.h"
#include "tests/support/Children.h"

#include <QAction>
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <thread>

using namespace tavrix::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kIntoTheSound = 700ms; // the lead and one letter and a bit
constexpr double kGap = 0.15;         // shorter than any lead, longer than a stop's last buffer

void spinEvents(std::chrono::milliseconds length)
{
    const auto until = Clock::now() + length;
    while (Clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

/// One command given while a sound plays, and what came of it.
struct Stop
{
    std::string command;
    Clock::time_point given;
    std::optional<double> soundMs; ///< from the command to the last sample heard
    std::optional<double> unkeyMs; ///< from the command to the rig read back unkeyed
};

/// The last sample of the sound that was playing at `at` on the recording, in seconds on the
/// recording: the end of the stretch that goes on from `at` until a quiet spell. The markers tie
/// the recording to the clock to within a few milliseconds only, so the search begins a little
/// before `at`, where the sound surely played, and the figure may come out a little below zero.
std::optional<double> endOfSoundAfter(const std::vector<short>& samples, int rate, double at)
{
    std::size_t i = static_cast<std::size_t>(std::max(0.0, at - 0.1) * rate);
    std::optional<std::size_t> lastLoud;
    for (; i < samples.size(); ++i) {
        if (std::abs(int(samples[i])) >= 1000)
            lastLoud = i;
        else if (lastLoud && double(i - *lastLoud) / rate > kGap)
            break;
    }
    if (!lastLoud)
        return std::nullopt;
    return double(*lastLoud) / rate;
}

void report(const std::string& what, const std::vector<Stop>& stops)
{
    std::vector<double> sound, unkey;
    for (const Stop& each : stops)
        if (each.command == what) {
            if (each.soundMs)
                sound.push_back(*each.soundMs);
            if (each.unkeyMs)
                unkey.push_back(*each.unkeyMs);
        }
    auto line = [&](const char* part, std::vector<double> figures) {
        if (figures.empty()) {
            std::printf("%-18s %-6s  not measured\n", what.c_str(), part);
            return;
        }
        std::sort(figures.begin(), figures.end());
        std::printf("%-18s %-6s  median %6.1f ms   worst %6.1f ms   (%zu)\n", what.c_str(), part,
                    figures[figures.size() / 2], figures.back(), figures.size());
    };
    line("sound", sound);
    line("unkey", unkey);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    tavrix::bench::OnAirStation station;
    if (!station.running())
        return 1;
    const std::string callSign = "ETAOIN";
    // On, counting ten minutes: nothing falls due on its own while the bench runs.
    station.makeHost("tavrix-stop-bench", callSign, 200, 100, "", 0);
    tavrix::ui::Application app(argc, argv);
    PttWatch ptt(station.rig);
    if (!station.startRecording())
        return 1;

    tavrix::AlsaPlayer player(station.dir + "alert.wav");
    std::vector<Stop> stops;
    auto noteCommand = [&stops](std::string what) {
        Stop stop;
        stop.command = std::move(what);
        stop.given = Clock::now();
        stops.push_back(std::move(stop));
    };
    const std::vector<tavrix::Sound> letters = [&] {
        std::vector<tavrix::Sound> files;
        for (char letter : callSign)
            files.push_back(station.dir + "wav_c/" + letter + "C.wav");
        return files;
    }();

    // The yardstick: the bare player and transmitter, stopped at once.
    tavrix::TransmitterSettings keying;
    keying.method = tavrix::PttMethod::Cat;
    keying.rigModel = 2;
    keying.rigPort = station.rig.address();
    {
        const auto transmitter = tavrix::makeTransmitter(keying);
        for (int i = 0; i < rounds; ++i) {
            std::atomic<bool> stop = false;
            std::thread announcement([&] {
                transmitter->key(10s);
                std::this_thread::sleep_for(200ms);
                player.play(letters, {{}, Clock::time_point::min(), Clock::time_point::max(), &stop});
                transmitter->unkey();
            });
            std::this_thread::sleep_for(kIntoTheSound);
            noteCommand("bare parts");
            stop = true;
            announcement.join();
            std::this_thread::sleep_for(600ms);
        }
    }

    const char* commands[] = {"Off", "Reset", "a new Test Sound", "Exit"};
    std::optional<tavrix::HostWindow> host;
    for (int i = 0; i < rounds; ++i)
        for (const char* command : commands) {
            if (!host) {
                host.emplace(station.dir, player,
                             [](const tavrix::TransmitterSettings& settings) { return tavrix::makeTransmitter(settings); });
                if (!host->startUp())
                    return 1;
                host->show();
                spinEvents(300ms);
            }
            host->testSound();
            spinEvents(kIntoTheSound);
            if (!host->isAnnouncing()) {
                std::fprintf(stderr, "the announcement did not play: %s\n", qPrintable(host->stationFault()));
                return 1;
            }
            const std::string what = command;
            QAction* action = child<QAction>(*host, what == "Off"     ? "offAction"
                                                    : what == "Reset" ? "resetAction"
                                                    : what == "Exit"  ? "exitAction"
                                                                      : "testSoundAction");
            noteCommand(what);
            action->trigger();
            spinEvents(what == "a new Test Sound" ? 2500ms : 600ms); // the new test plays out
            if (what == "Off")
                child<QAction>(*host, "onAction")->trigger();
            else if (what == "Exit")
                host.reset();
        }
    host.reset();

    // Each stop on the recording (tied to the clock by the markers) and on the rig.
    const std::vector<short> recording = station.recording();
    const auto heard = station.heard(recording);
    const auto changes = ptt.changes();
    if (heard.empty()) {
        std::fprintf(stderr, "nothing was heard\n");
        return 1;
    }
    for (Stop& each : stops) {
        const double at =
            heard[0].first + std::chrono::duration<double>(each.given - station.markerPlayed).count();
        if (const auto end = endOfSoundAfter(recording, station.kRate, at))
            each.soundMs = 1000 * (*end - at);
        const auto unkey = std::find_if(changes.begin(), changes.end(), [&](const auto& change) {
            return change.first >= each.given && !change.second;
        });
        if (unkey != changes.end())
            each.unkeyMs = std::chrono::duration<double, std::milli>(unkey->first - each.given).count();
    }
    std::printf("from the command to the end of the sound and to the rig unkeyed, %d rounds\n", rounds);
    for (const char* what : {"bare parts", "Off", "Reset", "a new Test Sound", "Exit"})
        report(what, stops);
    return 0;
}
