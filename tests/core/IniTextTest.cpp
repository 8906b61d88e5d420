// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/IniText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using tavrix::ini::findValue;
using tavrix::ini::withValue;

namespace {

TEST(IniRead, FindsValuesAsTheProfileFunctionsDo)
{
    struct Row
    {
        const char* name;
        std::string content;
        std::string_view key;
        std::optional<std::string> expected;
    };
    const std::string longValue(3000, 'x');
    const std::string splitCharacter = std::string(2046, 'x') + "\xc3\xa9"; // "é" would straddle the limit
    const Row rows[] = {
        {"plain", "[Settings]\nCallSign=Q1ABC\n", "CallSign", "Q1ABC"},
        {"key in other case", "[Settings]\ncallsign=Q1ABC\n", "CallSign", "Q1ABC"},
        {"header in other case", "[SETTINGS]\nCallSign=Q1ABC\n", "CallSign", "Q1ABC"},
        {"blanks around header and key", "  [ Settings ]  \n\t Key \t=  value \t\n", "Key", "value"},
        {"blank inside value", "[Settings]\nKey=A1 B\n", "Key", "A1 B"},
        {"double quotes", "[Settings]\nKey=\" quoted \"\n", "Key", " quoted "},
        {"single quotes", "[Settings]\nKey='x'\n", "Key", "x"},
        {"unmatched quotes stay", "[Settings]\nKey=\"x'\n", "Key", "\"x'"},
        {"lone quote stays", "[Settings]\nKey=\"\n", "Key", "\""},
        {"equals sign in value", "[Settings]\nKey=a=b\n", "Key", "a=b"},
        {"empty value", "[Settings]\nIDTop=\n", "IDTop", ""},
        {"CRLF line ends", "[Settings]\r\nKey=v\r\nOther=w\r\n", "Key", "v"},
        {"last line without line end", "[Settings]\nKey=v", "Key", "v"},
        {"key of another section", "[Other]\nKey=v\n[Settings]\n", "Key", std::nullopt},
        {"key before any section", "Key=v\n[Settings]\n", "Key", std::nullopt},
        {"commented out", "[Settings]\n;Key=v\n", "Key", std::nullopt},
        {"first of two keys", "[Settings]\nKey=1\nKey=2\n", "Key", "1"},
        {"second section of the name is ignored", "[Settings]\nA=1\n[Settings]\nKey=2\n", "Key", std::nullopt},
        {"prefix of a key is no match", "[Settings]\nKeyboard=1\n", "Key", std::nullopt},
        {"bytes beyond ASCII", "[Settings]\nName=J\xc3\xbcrgen\n", "Name", "J\xc3\xbcrgen"},
        {"long value cut", "[Settings]\nKey=" + longValue + "\n", "Key", std::string(2047, 'x')},
        {"cut never splits a character", "[Settings]\nKey=" + splitCharacter + "\n", "Key", std::string(2046, 'x')},
        {"NUL bytes and junk", std::string("\0\0\xff[Set\0tings]\nKey=1\n", 20), "Key", std::nullopt},
        {"empty file", "", "Key", std::nullopt},
        // As editors on Windows save it.
        {"byte-order mark before the header", "\xEF\xBB\xBF[Settings]\r\nKey=v\r\n", "Key", "v"},
        {"byte-order mark before the key", "\xEF\xBB\xBFKey=v\n[Settings]\n", "Key", std::nullopt},
        {"byte-order mark later on is text", "[Other]\n\xEF\xBB\xBF[Settings]\nKey=v\n", "Key", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(findValue(row.content, "Settings", row.key), row.expected);
    }
}

TEST(IniWrite, PlacesTheKeyAndKeepsEverythingElse)
{
    struct Row
    {
        const char* name;
        std::string before;
        std::string_view key;
        std::string_view value;
        std::string after;
    };
    const Row rows[] = {
        {"new file", "", "CallSign", "Q1XY", "[Settings]\nCallSign=Q1XY\n"},
        {"replaced where it stands",
         "; my radio\n[Radio]\nRig=IC-7300\n[Settings]\nIDTop=5\nMine=keep\nIDLeft=7\n",
         "IDTop", "-4",
         "; my radio\n[Radio]\nRig=IC-7300\n[Settings]\nIDTop=-4\nMine=keep\nIDLeft=7\n"},
        {"spelled as the writer gives it", "[settings]\ncallsign = q1abc\n", "CallSign", "Q1ABC",
         "[settings]\nCallSign=Q1ABC\n"},
        {"added after the section's last entry", "[Settings]\nA=1\n\n[Other]\nB=2\n", "C", "3",
         "[Settings]\nA=1\nC=3\n\n[Other]\nB=2\n"},
        {"same key of another section untouched", "[Other]\nKey=1\n", "Key", "2",
         "[Other]\nKey=1\n[Settings]\nKey=2\n"},
        {"CRLF file gets CRLF", "[Settings]\r\nA=1\r\n", "B", "2", "[Settings]\r\nA=1\r\nB=2\r\n"},
        {"replaced line keeps its CRLF", "[Settings]\r\nA=1\r\nB=1\r\n", "A", "5", "[Settings]\r\nA=5\r\nB=1\r\n"},
        {"last line without line end", "[Settings]\nA=1", "B", "2", "[Settings]\nA=1\nB=2\n"},
        {"header without line end", "[Settings]", "A", "1", "[Settings]\nA=1\n"},
        {"section added after a last line without end", "[Other]\nX=1", "B", "2",
         "[Other]\nX=1\n[Settings]\nB=2\n"},
        {"replacing the last line keeps it unended", "[Settings]\nA=1", "A", "2", "[Settings]\nA=2"},
        {"first of two sections", "[Settings]\nA=1\n[Settings]\nB=1\n", "B", "2",
         "[Settings]\nA=1\nB=2\n[Settings]\nB=1\n"},
        {"bytes beyond ASCII pass", "; Gr\xc3\xbc\xc3\x9f" "e\n[Settings]\nName=J\xc3\xbcrgen\n", "Name", "Zo\xc3\xab",
         "; Gr\xc3\xbc\xc3\x9f" "e\n[Settings]\nName=Zo\xc3\xab\n"},
        {"binary junk kept", std::string("\0\xff\n", 3), "A", "1", std::string("\0\xff\n[Settings]\nA=1\n", 18)},
        // The mark stays in front, and the section it stood before is the one written to.
        {"byte-order mark kept", "\xEF\xBB\xBF[Settings]\nTimer=Off\n", "Timer", "On",
         "\xEF\xBB\xBF[Settings]\nTimer=On\n"},
        {"byte-order mark, key added", "\xEF\xBB\xBF[Settings]\r\nA=1\r\n", "B", "2",
         "\xEF\xBB\xBF[Settings]\r\nA=1\r\nB=2\r\n"},
        {"byte-order mark alone", "\xEF\xBB\xBF", "A", "1", "\xEF\xBB\xBF[Settings]\nA=1\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string after = withValue(row.before, "Settings", row.key, row.value);
        EXPECT_EQ(after, row.after);
        EXPECT_EQ(findValue(after, "Settings", row.key), std::string(row.value));
    }
}

} // namespace
