// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrix::ini {

/// The longest value a read returns, in bytes (a UTF-8 character is never cut in two).
inline constexpr std::size_t kMaxValueLength = 2047;

/// The value of `key` in the first section named `section` (both without regard to ASCII
/// case): the text after the first "=", without surrounding blanks and without a matching
/// pair of enclosing quotes, cut to kMaxValueLength. Nothing when the section or key is missing.
/// A UTF-8 byte-order mark at the very start of `content` is no part of its first line.
std::optional<std::string> findValue(std::string_view content, std::string_view section, std::string_view key);

/// `content` with `key` set to `value`: the key's line replaced where it stands, else the line
/// "key=value" added after the last non-blank line of the section, else the section added at the
/// end. Every other byte stays as it was, a leading byte-order mark included; added lines take
/// the file's own line end (LF for a file that has none yet).
std::string withValue(std::string_view content, std::string_view section, std::string_view key,
                      std::string_view value);

} // namespace tavrix::ini
