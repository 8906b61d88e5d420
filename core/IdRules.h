// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tavrix {

class SettingsFile;

/// Whose rules for identifying the station the operator follows.
enum class Administration { Us, Ca, De, Au, Uk, Jp, Custom };

/// What one administration asks of an automatic ID.
struct AdministrationRule
{
    Administration administration;
    std::string_view word;    ///< as stored in ID_Rules
    std::string_view meaning; ///< one line for the operator, citing the rule
    int interval;             ///< Activity mode's interval, seconds
    bool atStart;             ///< an ID at the start of a communication too
    int cwWarnAboveWpm;       ///< the CW dialog warns above this speed; 0: never
};

/// The six administrations whose rules set the keys, in the order the dialog lists them.
std::span<const AdministrationRule> administrationRules();
/// The rule of a named administration; nothing for Custom.
const AdministrationRule* ruleOf(Administration administration);
/// The stored word ("US", ..., "Custom"), and back (in any case; nothing for any other word).
std::string_view administrationWord(Administration administration);
std::optional<Administration> administrationFromWord(std::string_view word);

/// What the stored rules ask for. A named administration's rule holds whatever the keys say; with
/// Custom or no ID_Rules at all the keys count, and absent keys give what the host did before it
/// knew of rules: the interval the menu chose, no start ID, the US warning above 20 WPM.
struct IdRules
{
    static constexpr int kUsCwWarnAboveWpm = 20;

    std::optional<Administration> chosen; ///< nothing: ID_Rules absent or unknown
    std::optional<int> activityInterval;  ///< seconds; nothing: the menu's interval
    bool atStart = false;
    int cwWarnAboveWpm = kUsCwWarnAboveWpm; ///< 0: never

    static IdRules read(const SettingsFile& file);
    /// Stores the choice: ID_Rules, and for a named administration the keys its rule sets
    /// (ID_Interval, ID_At_Start, CW_Warn_WPM). Custom leaves every other key as it is.
    static void choose(SettingsFile& file, Administration administration);
    bool operator==(const IdRules&) const = default;
};

} // namespace tavrix
