// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniText.h"

#include "TextCase.h"

namespace tavrix::ini {

namespace {

// One line of the file: [begin, end) is its text without the line end; next is where the
// following line begins (past "\n", or the end of the file for a last line without one).
struct Line
{
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

// The UTF-8 byte-order mark that some editors put at the start of a file: it is no part of the
// first line, and stays where it is when the file is rewritten.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class Lines
{
public:
    explicit Lines(std::string_view content)
        : m_content(content), m_pos(content.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0)
    {
    }

    bool next(Line& line)
    {
        if (m_pos >= m_content.size())
            return false;
        line.begin = m_pos;
        const std::size_t newline = m_content.find('\n', m_pos);
        line.next = newline == std::string_view::npos ? m_content.size() : newline + 1;
        line.end = newline == std::string_view::npos ? m_content.size() : newline;
        if (line.end > line.begin && m_content[line.end - 1] == '\r')
            --line.end;
        m_pos = line.next;
        return true;
    }

    std::string_view text(const Line& line) const { return m_content.substr(line.begin, line.end - line.begin); }

private:
    std::string_view m_content;
    std::size_t m_pos;
};

// The name of a section header line such as "[Settings]", or nothing for any other line.
std::optional<std::string_view> sectionName(std::string_view line)
{
    line = trimmedBlanks(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    line.remove_prefix(1);
    const std::size_t close = line.find(']');
    return trimmedBlanks(line.substr(0, close));
}

std::optional<std::string_view> entryKey(std::string_view line)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return trimmedBlanks(line.substr(0, equals));
}

std::string_view lineEndOf(std::string_view content)
{
    const std::size_t newline = content.find('\n');
    if (newline != std::string_view::npos && newline > 0 && content[newline - 1] == '\r')
        return "\r\n";
    return "\n";
}

std::string valueText(std::string_view line)
{
    std::string_view value = trimmedBlanks(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.size() > kMaxValueLength) {
        std::size_t cut = kMaxValueLength;
        // Step back to the lead byte of a UTF-8 character that the cut would split.
        for (int steps = 0; steps < 3 && cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80; ++steps)
            --cut;
        value = value.substr(0, cut);
    }
    return std::string(value);
}

} // namespace

std::optional<std::string> findValue(std::string_view content, std::string_view section, std::string_view key)
{
    Lines lines(content);
    Line line;
    bool inSection = false;
    bool sectionSeen = false;
    while (lines.next(line)) {
        const std::string_view text = lines.text(line);
        if (const auto name = sectionName(text)) {
            // Only the first section of that name counts, as for writes.
            if (inSection)
                return std::nullopt;
            inSection = !sectionSeen && equalsIgnoringAsciiCase(*name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection)
            continue;
        const auto entry = entryKey(text);
        if (entry && equalsIgnoringAsciiCase(*entry, key))
            return valueText(text);
    }
    return std::nullopt;
}

std::string withValue(std::string_view content, std::string_view section, std::string_view key,
                      std::string_view value)
{
    const std::string_view lineEnd = lineEndOf(content);
    std::string entry = std::string(key) + "=" + std::string(value);

    Lines lines(content);
    Line line;
    bool inSection = false;
    std::optional<Line> lastFilled; // the last non-blank line of the section, its header at least
    while (lines.next(line)) {
        const std::string_view text = lines.text(line);
        if (const auto name = sectionName(text)) {
            if (inSection)
                break;
            if (!lastFilled && equalsIgnoringAsciiCase(*name, section)) {
                inSection = true;
                lastFilled = line;
            }
            continue;
        }
        if (!inSection)
            continue;
        const auto entryName = entryKey(text);
        if (entryName && equalsIgnoringAsciiCase(*entryName, key)) {
            std::string result(content.substr(0, line.begin));
            result += entry;
            result += content.substr(line.end);
            return result;
        }
        if (!trimmedBlanks(text).empty())
            lastFilled = line;
    }

    std::string result;
    if (lastFilled) {
        result = content.substr(0, lastFilled->next);
        if (lastFilled->next == lastFilled->end) // a last line without a line end
            result += lineEnd;
        result += entry;
        result += lineEnd;
        result += content.substr(lastFilled->next);
        return result;
    }

    result = content;
    if (!result.empty() && result.back() != '\n' && result != kByteOrderMark)
        result += lineEnd;
    result += "[" + std::string(section) + "]";
    result += lineEnd;
    result += entry;
    result += lineEnd;
    return result;
}

} // namespace tavrix::ini
