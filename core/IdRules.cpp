// SPDX-License-Identifier: GPL-3.0-or-later
#include "IdRules.h"

#include "SettingsKeys.h"
#include "TextCase.h"

#include <algorithm>
#include <array>

namespace tavrix {

namespace keys = settings;

namespace {

// Keeps the table of identification rules and carries the operator's choice between it and the
// settings file. choose() stores the administration's word and copies its row to the separate
// keys; read() finds the row again by that word and takes the values from the table, not from the
// keys. Custom has no row, so ruleOf() gives null for it and the separate keys decide.
constexpr std::array<AdministrationRule, 6> kRules{{
    {Administration::Us, "US",
     "US, 47 CFR 97.119: at least every 10 minutes and at the end of each communication; automatic CW at "
     "most 20 WPM.",
     600, false, 20},
    {Administration::Ca, "CA", "Canada, RBR-3: at least every 30 minutes, and once in each transmission.", 1800,
     false, 0},
    {Administration::De, "DE", "Germany, AfuV \u00a711: at the start and the end of each contact, and at least every "
                               "10 minutes.",
     600, true, 0},
    {Administration::Au, "AU",
     "Australia, 2024 class licence: at the start and the end of a transmission, and every 10 minutes.", 600, true,
     0},
    {Administration::Uk, "UK",
     "UK licence: as often as practicable; at the start and the end, and every 15 minutes as the old rule had "
     "it.",
     900, true, 0},
    {Administration::Jp, "JP", "Japan: about every 10 minutes in long transmissions.", 600, false, 0},
}};

constexpr std::string_view kCustomWord = "Custom";

} // namespace

std::span<const AdministrationRule> administrationRules()
{
    return kRules;
}

const AdministrationRule* ruleOf(Administration administration)
{
    const auto found = std::find_if(kRules.begin(), kRules.end(), [&](const AdministrationRule& rule) {
        return rule.administration == administration;
    });
    // Points into the constant table, so the result stays valid for the whole run and the caller
    // does not own it.
    return found == kRules.end() ? nullptr : &*found;
}

std::string_view administrationWord(Administration administration)
{
    const AdministrationRule* rule = ruleOf(administration);
    return rule ? rule->word : kCustomWord;
}

std::optional<Administration> administrationFromWord(std::string_view word)
{
    // Tested apart from the loop, which could not find it: no row carries this word.
    if (equalsIgnoringAsciiCase(word, kCustomWord))
        return Administration::Custom;
    for (const AdministrationRule& rule : kRules)
        if (equalsIgnoringAsciiCase(word, rule.word))
            return rule.administration;
    return std::nullopt;
}

IdRules IdRules::read(const SettingsFile& file)
{
    IdRules rules;
    rules.chosen = administrationFromWord(keys::read(file, keys::IdRules));
    // An absent or unknown word leaves `chosen` empty and falls through to the keys just as Custom
    // does.
    if (const AdministrationRule* rule = rules.chosen ? ruleOf(*rules.chosen) : nullptr) {
        rules.activityInterval = rule->interval;
        rules.atStart = rule->atStart;
        rules.cwWarnAboveWpm = rule->cwWarnAboveWpm;
        return rules;
    }
    // Zero or less leaves the interval empty, so the menu's counts; more than a day is cut to one,
    // 100000 becoming 86400.
    if (const int interval = keys::read(file, keys::IdInterval); interval > 0)
        rules.activityInterval = std::min(interval, 24 * 3600);
    rules.atStart = keys::read(file, keys::IdAtStart) == keys::kOn;
    // A negative speed becomes 0, which means no warning.
    rules.cwWarnAboveWpm = std::max(0, keys::read(file, keys::CwWarnWpm));
    return rules;
}

void IdRules::choose(SettingsFile& file, Administration administration)
{
    keys::write(file, keys::IdRules, administrationWord(administration));
    // Going from US to Custom leaves 600, off and 20 in the keys, and read() then uses them as the
    // custom values.
    if (const AdministrationRule* rule = ruleOf(administration)) {
        keys::write(file, keys::IdInterval, rule->interval);
        keys::write(file, keys::IdAtStart, rule->atStart ? keys::kOn : keys::kOff);
        keys::write(file, keys::CwWarnWpm, rule->cwWarnAboveWpm);
    }
}

} // namespace tavrix
