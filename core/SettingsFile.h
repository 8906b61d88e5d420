// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrix {

/// One key at a time of an INI file on disk: every read and every write goes to the file,
/// nothing is cached. Section and key names match without regard to ASCII case.
///
/// Several programs share the file. A write takes an advisory lock for its read-modify-write
/// and replaces the file in one rename, so writers of different keys never lose each other's
/// updates and a writer that dies mid-write leaves the old file whole; reads take no lock and
/// always see a complete file, old or new.
class SettingsFile
{
public:
    /// Opening touches nothing on disk.
    explicit SettingsFile(std::string path);

    const std::string& path() const { return m_path; }

    /// The key's value (see ini::findValue), or `defaultValue` when the file, the section or
    /// the key is missing or the file cannot be read.
    std::string readString(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    /// The key's value in the integer syntax of parseInteger, else `defaultValue`.
    std::int32_t readInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;

    /// Stores the value under the key, creating the section and the file as needed.
    /// @throws tavrix::Error "Unable to write to <path>" when the system refuses the write.
    void writeString(std::string_view section, std::string_view key, std::string_view value);

    /// writeString with the decimal text of the value.
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);

private:
    std::string m_path;
};

} // namespace tavrix
