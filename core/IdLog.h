// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

/// One identification as the log keeps it.
struct IdLogEntry
{
    std::time_t time = 0;  ///< when it began, UTC
    std::string callSign;
    std::string sound;     ///< "Voice", "CW" or "File"
    std::string reason;    ///< "interval", "start", "closing" or "test"
    std::string keying;    ///< "none", "keyed" or "failed: <short reason>"
    std::string channel;   ///< "clear", "waited <s>s" or "busy"
    /// "played", or "failed: <short reason>" when the sound did not go out; empty in lines
    /// written before the log kept it.
    std::string outcome;
};

/// The log of every identification, `tavrix-id.log` beside the settings file: comma-separated
/// lines under a first line that names the columns. Each line goes to the file in one append
/// under a lock, so that two programs never interleave lines, and a line cut short by a crash or
/// a full disk is ended before the next is written; at 1 MB the file moves to
/// `tavrix-id.log.1` and a new one begins, as it does when the file's first line names other
/// columns (a log begun before the outcome was kept).
namespace idlog {

inline constexpr std::string_view kFileName = "tavrix-id.log";
inline constexpr std::string_view kHeader = "time,call sign,sound,reason,keying,channel,outcome";
inline constexpr std::uintmax_t kLargestFile = 1024 * 1024;

/// "2026-12-17T10:20:00Z".
std::string utcText(std::time_t time);

/// The entry as one line with its line break. A field with a comma, a quote or a line break is
/// quoted, its quotes doubled, and its line breaks made spaces: one entry is one line.
std::string line(const IdLogEntry& entry);

/// The fields of one line, quotes undone; nothing for a line that is not one of ours.
std::optional<IdLogEntry> parse(std::string_view line);

/// Appends the entry to the log at `path`, moving a full log aside first. A last line cut short
/// is ended before the entry. Waits a few seconds at most for another writer.
/// @throws tavrix::Error "Unable to write to <path>" when the system refuses, or another program
/// keeps the log locked.
void append(const std::string& path, const IdLogEntry& entry);

/// The entries of the log at `path` and of the one moved aside before it, the newest first.
std::vector<IdLogEntry> readNewestFirst(const std::string& path);

} // namespace idlog

} // namespace tavrix
