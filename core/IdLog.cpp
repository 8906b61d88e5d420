// SPDX-License-Identifier: GPL-3.0-or-later
#include "IdLog.h"

#include "Error.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tavrix::idlog {

namespace {

/// The longest a writer waits for another to finish with the log.
constexpr std::chrono::seconds kLockWait{3};

std::string field(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += "\"\"";
        else if (c == '\n' || c == '\r')
            quoted += ' ';
        else
            quoted += c;
    }
    return quoted + "\"";
}

/// An open log file, locked against other writers for as long as it is held.
class LockedLog
{
public:
    explicit LockedLog(const std::string& path) : m_path(path)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (m_fd < 0)
                return;
            if (!lockWithin(kLockWait)) {
                close();
                m_timedOut = true;
                return;
            }
            // Another writer may have moved the file aside while this one waited for the lock.
            struct stat held {}, named {};
            if (::fstat(m_fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
                held.st_dev == named.st_dev) {
                m_size = static_cast<std::uintmax_t>(held.st_size);
                return;
            }
            close();
        }
    }
    ~LockedLog() { close(); }
    LockedLog(const LockedLog&) = delete;
    LockedLog& operator=(const LockedLog&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    /// Another writer held the lock all the while.
    bool timedOut() const { return m_timedOut; }
    std::uintmax_t size() const { return m_size; }

    /// The file ends with a line break, or is empty; false after a line cut short (a full disk,
    /// a crash in the middle of a write).
    bool endsWithLineBreak() const
    {
        char last = '\n';
        return m_size == 0 || (::pread(m_fd, &last, 1, static_cast<off_t>(m_size - 1)) == 1 && last == '\n');
    }

    /// The file begins with the columns' names as this log writes them.
    bool hasOurHeader() const
    {
        std::string first(kHeader.size() + 1, '\0');
        const ssize_t read = ::pread(m_fd, first.data(), first.size(), 0);
        return read == static_cast<ssize_t>(first.size()) && first == std::string(kHeader) + "\n";
    }

    bool write(const std::string& text)
    {
        const ssize_t written = ::write(m_fd, text.data(), text.size());
        return written == static_cast<ssize_t>(text.size());
    }

    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd); // the lock goes with it
        m_fd = -1;
    }

private:
    bool lockWithin(std::chrono::milliseconds wait)
    {
        const auto giveUp = std::chrono::steady_clock::now() + wait;
        for (;;) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
                return true;
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= giveUp)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::string m_path;
    int m_fd = -1;
    bool m_timedOut = false;
    std::uintmax_t m_size = 0;
};

} // namespace

std::string utcText(std::time_t time)
{
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::string line(const IdLogEntry& entry)
{
    return utcText(entry.time) + "," + field(entry.callSign) + "," + field(entry.sound) + "," + field(entry.reason) +
           "," + field(entry.keying) + "," + field(entry.channel) + "," + field(entry.outcome) + "\n";
}

std::optional<IdLogEntry> parse(std::string_view text)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c != '\n' && c != '\r') {
            fields.back() += c;
        }
    }
    // Six fields: a line from before the outcome was kept.
    if (fields.size() == 6)
        fields.emplace_back();
    if (fields.size() != 7)
        return std::nullopt;
    std::tm parts{};
    char zone = 0;
    if (std::sscanf(fields[0].c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &zone) != 7 ||
        zone != 'Z')
        return std::nullopt;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    return IdLogEntry{timegm(&parts), fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]};
}

void append(const std::string& path, const IdLogEntry& entry)
{
    const Error refused("Unable to write to " + path);
    const std::string text = line(entry);
    auto log = std::make_unique<LockedLog>(path);
    if (log->timedOut())
        throw Error("Unable to write to " + path + ": another program keeps it locked");
    if (!log->isOpen())
        throw refused;
    if (log->size() > 0 && (log->size() + text.size() > kLargestFile || !log->hasOurHeader())) {
        // Moved aside under the lock; the next writer finds the new file by its name.
        if (std::rename(path.c_str(), (path + ".1").c_str()) != 0)
            throw refused;
        log = std::make_unique<LockedLog>(path);
        if (!log->isOpen())
            throw refused;
    }
    // A new log names its columns; header and entry go in one write. A line cut short is ended
    // first, so that the entry never runs on from it.
    const std::string lead = log->size() == 0             ? std::string(kHeader) + "\n"
                             : !log->endsWithLineBreak() ? std::string("\n")
                                                          : std::string();
    if (!log->write(lead + text))
        throw refused;
}

std::vector<IdLogEntry> readNewestFirst(const std::string& path)
{
    std::vector<IdLogEntry> entries;
    for (const std::string& file : {path + ".1", path}) {
        std::ifstream in(file);
        std::string text;
        while (std::getline(in, text))
            if (auto entry = parse(text))
                entries.push_back(std::move(*entry));
    }
    return {entries.rbegin(), entries.rend()};
}

} // namespace tavrix::idlog
