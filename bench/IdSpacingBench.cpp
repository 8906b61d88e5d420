// SPDX-License-Identifier: GPL-3.0-or-later
// How far apart the IDs of a communication come, over simulated hours of random overs: the
// operator and another station taking turns, now and then a pause. The schedule is read ten
// times a second, as the host reads the rig. Reported as the largest spacing of two IDs of one
// communication (or of its start and its first ID) over the interval: at most 1.0 whenever the
// operator leaves a break of 5 s before the interval runs out, within the early time; beyond it
// only when the operator talks through the whole early time.
// Usage: id_spacing_bench [hours] [seed]
#include "core/IdScheduler.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

using namespace tavrix;
using namespace std::chrono_literals;

namespace {

constexpr double kInterval = 600;
constexpr double kEarly = 60;
constexpr double kStep = 0.1;
constexpr double kIdLength = 3;

IdScheduler::Clock::time_point at(double seconds)
{
    return IdScheduler::Clock::time_point() + 24h + std::chrono::milliseconds(std::llround(seconds * 1000));
}

/// Who talks when: turns of the operator and of another station, with short gaps and now and
/// then a pause. An over never begins while the host's ID plays, nor in the second after it:
/// the rig must read the ID's end before the operator's next transmission counts as his.
class Talk
{
public:
    explicit Talk(unsigned seed) : m_random(seed) { next(0); }

    bool operatorTalks() const { return m_who == Who::Operator; }
    bool otherTalks() const { return m_who == Who::Other; }
    /// Moves on to `t`; an over due to begin before `notBefore` waits for it.
    void advance(double t, double notBefore)
    {
        while (t >= m_until) {
            if (m_who == Who::Nobody && m_until < notBefore + 1) {
                m_until = notBefore + 1;
                continue;
            }
            next(m_until);
        }
    }

private:
    enum class Who { Nobody, Operator, Other };
    double uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(m_random); }
    void next(double from)
    {
        if (m_who != Who::Nobody) {
            m_last = m_who;
            m_who = Who::Nobody;
            // Mostly a gap of a few seconds; sometimes the communication pauses or ends.
            m_until = from + (uniform(0, 1) < 0.08 ? uniform(30, 400) : uniform(0.3, 8));
            return;
        }
        m_who = m_last == Who::Operator && uniform(0, 1) < 0.8 ? Who::Other : Who::Operator;
        m_until = from + uniform(5, 150);
    }

    std::mt19937 m_random;
    Who m_who = Who::Nobody;
    Who m_last = Who::Other;
    double m_until = 0;
};

struct Figures
{
    double worst = 0;           ///< the largest spacing over the interval
    double worstWithBreak = 0;  ///< the same, where the operator left a 5 s break in the early time
    int ids = 0;
};

Figures simulate(double hours, unsigned seed)
{
    IdScheduler schedule;
    schedule.setBeaconTime(int(kInterval));
    schedule.chooseInterval(Interval::UserDefined);
    schedule.setRules({.activity = true, .quietTime = 120s, .politeWait = 30s, .early = 60s, .warning = {}}, true);
    schedule.on(at(0));
    Talk talk(seed);
    Figures figures;
    double idEnds = -1;
    std::optional<double> countsFrom;       // the communication's start or its last ID
    std::vector<std::pair<double, double>> operatorBreaks; // [from, to) since countsFrom
    constexpr double kNever = -1;
    double breakSince = kNever;  // the operator's break since, after transmitting since the ID
    double quietSince = 0;       // both the operator and the channel quiet since; kNever: not quiet
    bool talkedSinceId = false;
    bool wasTalking = false;
    for (double t = kStep; t < hours * 3600; t += kStep) {
        talk.advance(t, idEnds);
        const bool talking = talk.operatorTalks();
        if (talking && breakSince != kNever) {
            operatorBreaks.emplace_back(breakSince, t);
            breakSince = kNever;
        } else if (!talking && breakSince == kNever && talkedSinceId) {
            breakSince = t; // a break in the operator's transmissions, not the quiet before them
        }
        // A transmission after a quiet spell begins a new communication, unless one is owed an ID.
        if (talking && !wasTalking && (!countsFrom || (!talkedSinceId && quietSince != kNever && t - quietSince >= 120)))
            countsFrom = t;
        talkedSinceId = talkedSinceId || talking;
        wasTalking = talking;
        if (talking || talk.otherTalks())
            quietSince = kNever;
        else if (quietSince == kNever)
            quietSince = t;
        schedule.sense(at(t), talking, talk.otherTalks());
        const auto due = schedule.advance(at(t)).due;
        if (!due)
            continue;
        ++figures.ids;
        if (countsFrom) {
            const double deadline = *countsFrom + kInterval;
            const double ratio = (t - *countsFrom) / kInterval;
            figures.worst = std::max(figures.worst, ratio);
            if (breakSince != kNever)
                operatorBreaks.emplace_back(breakSince, t);
            const bool leftABreak = std::any_of(operatorBreaks.begin(), operatorBreaks.end(), [&](auto span) {
                return std::min(span.second, deadline) - std::max(span.first, deadline - kEarly) >= 5;
            });
            if (leftABreak)
                figures.worstWithBreak = std::max(figures.worstWithBreak, ratio);
        }
        schedule.playing(at(t));
        idEnds = t + kIdLength;
        schedule.given(at(t), at(idEnds));
        t = idEnds;
        schedule.advance(at(t));
        countsFrom = due->reason == IdScheduler::Reason::Closing ? std::nullopt : std::optional(t - kIdLength);
        operatorBreaks.clear();
        breakSince = kNever;
        talkedSinceId = false;
    }
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    const double hours = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 100;
    const unsigned seed = argc > 2 ? unsigned(std::atoi(argv[2])) : 1;
    Figures all;
    for (int hour = 0; hour < int(hours); ++hour) {
        const Figures one = simulate(1, seed + unsigned(hour));
        all.worst = std::max(all.worst, one.worst);
        all.worstWithBreak = std::max(all.worstWithBreak, one.worstWithBreak);
        all.ids += one.ids;
    }
    std::printf("%d simulated hours, %d IDs, interval %.0f s, early %.0f s\n", int(hours), all.ids, kInterval, kEarly);
    std::printf("largest spacing / interval, with a 5 s break in the early time: %.3f (goal <= 1.0)\n",
                all.worstWithBreak);
    std::printf("largest spacing / interval, any:                               %.3f\n", all.worst);
    return 0;
}
