// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsFile.h"

#include "Error.h"
#include "IniText.h"
#include "IntegerText.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace tavrix {

namespace {

// Far beyond any settings file; a larger file is treated as unreadable rather than loaded.
constexpr off_t kMaxFileSize = off_t{256} * 1024 * 1024;
// A writer holds the lock for milliseconds; this bound only keeps a stuck one from freezing us.
constexpr auto kLockTimeout = std::chrono::seconds(5);

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

std::optional<std::string> readAll(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileSize)
        return std::nullopt;
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            return content;
        content.append(buffer, static_cast<std::size_t>(n));
        offset += n;
        if (offset > kMaxFileSize)
            return std::nullopt;
    }
}

bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool lockExclusive(int fd)
{
    const auto deadline = std::chrono::steady_clock::now() + kLockTimeout;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A settings path that is a symbolic link is written through to its target, so that the
// rename replaces the target and the link stays a link.
std::string writeTarget(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            std::string target(resolved);
            std::free(resolved);
            return target;
        }
    }
    return path;
}

std::string directoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The temporary files of writers killed between creating them and their rename. Called under the
// lock on the current file: every other writer creates its temporary file only under that same
// lock, so whatever such file is found is a leftover.
void removeLeftovers(const std::string& target)
{
    const std::string directory = directoryOf(target);
    const std::string prefix = "." + fileNameOf(target) + ".";
    DIR* folder = ::opendir(directory.c_str());
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix))
            continue;
        const std::string path = directory + "/" + std::string(name);
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            ::unlink(path.c_str());
    }
    ::closedir(folder);
}

enum class Replaced { Yes, NoTemporaryFile, Failed };

// Writes the new content to a temporary file beside the target, flushes it and renames it over
// the target. Nothing changes unless it succeeds.
Replaced replaceByRename(const std::string& target, const struct stat& current, std::string_view content)
{
    const std::string directory = directoryOf(target);
    std::string temporary = directory + "/." + fileNameOf(target) + ".XXXXXX";
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd)
        return (errno == EACCES || errno == EPERM) ? Replaced::NoTemporaryFile : Replaced::Failed;
    ::fchmod(fd.get(), current.st_mode & 07777);
    if (::geteuid() == 0)
        [[maybe_unused]] int ignored = ::fchown(fd.get(), current.st_uid, current.st_gid);
    if (!writeAll(fd.get(), content) || ::fsync(fd.get()) != 0 || ::close(fd.release()) != 0 ||
        ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return Replaced::Failed;
    }
    // The rename itself reaches the disk with the folder's own flush.
    FileDescriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder)
        ::fsync(folder.get());
    return Replaced::Yes;
}

// For a writable file in a folder that refuses new files: rewrite it where it stands. Not atomic,
// but the only write such a folder allows.
bool rewriteInPlace(int fd, std::string_view content)
{
    return ::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, content) &&
           ::fsync(fd) == 0;
}

bool hasLineBreak(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

} // namespace

SettingsFile::SettingsFile(std::string path) : m_path(std::move(path)) {}

std::string SettingsFile::readString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue) const
{
    // Non-blocking, so that a FIFO at the path cannot stall the reader.
    FileDescriptor fd(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd)
        return std::string(defaultValue);
    const auto content = readAll(fd.get());
    if (!content)
        return std::string(defaultValue);
    if (auto value = ini::findValue(*content, section, key))
        return std::move(*value);
    return std::string(defaultValue);
}

std::int32_t SettingsFile::readInteger(std::string_view section, std::string_view key,
                                       std::int32_t defaultValue) const
{
    return parseInteger(readString(section, key, "")).value_or(defaultValue);
}

void SettingsFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    if (hasLineBreak(section) || hasLineBreak(key) || key.find('=') != std::string_view::npos)
        throw std::invalid_argument("settings section and key names are single words");
    const Error refused("Unable to write to " + m_path);
    // A line break in a value would end its line and start a new entry of its own.
    if (hasLineBreak(value))
        throw Error("Unable to write to " + m_path + ": a setting cannot hold a line break");

    const std::string target = writeTarget(m_path);
    // Another writer may replace the file between our open and our lock; then the lock we hold
    // is on the old file and we start again on the new one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        FileDescriptor fd(::open(target.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666));
        if (!fd || !lockExclusive(fd.get()))
            throw refused;
        struct stat locked {};
        struct stat current {};
        if (::fstat(fd.get(), &locked) != 0 || !S_ISREG(locked.st_mode))
            throw refused;
        if (::stat(target.c_str(), &current) != 0 || current.st_ino != locked.st_ino ||
            current.st_dev != locked.st_dev)
            continue;

        const auto content = readAll(fd.get());
        if (!content)
            throw refused;
        removeLeftovers(target);
        const std::string updated = ini::withValue(*content, section, key, value);
        switch (replaceByRename(target, locked, updated)) {
        case Replaced::Yes:
            return;
        case Replaced::NoTemporaryFile:
            if (rewriteInPlace(fd.get(), updated))
                return;
            throw refused;
        case Replaced::Failed:
            throw refused;
        }
    }
    throw refused;
}

void SettingsFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    writeString(section, key, std::to_string(value));
}

} // namespace tavrix
