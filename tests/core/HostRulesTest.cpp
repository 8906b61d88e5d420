// SPDX-License-Identifier: GPL-3.0-or-later
// The host's small rules: the call-sign rule, the sounds of an announcement, the presence
// marker.
#include "core/AnnouncementPlan.h"
#include "core/CallSign.h"
#include "core/ExecutableDirectory.h"
#include "core/PresenceMarker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;

namespace {

// Runs tables of input and expected result through the host's text and path rules. Call signs and
// designators are judged first, then the two are turned into lists of sound files, which are
// looked up on disk whatever their case. Window titles are searched for the presence marker, and
// the start command is turned into the folder the program works from. Apart from the file lookup,
// which needs a real folder, the cases pass in what they depend on, so they can name paths that
// need not exist.
TEST(CallSign, ThreeToTenLettersAndDigitsWithOneOfEachOrWhatTheFirstRuleTook)
{
    // A text passes when either rule takes it. "1234" has no letter and "A1 B" has a blank, yet
    // both are four characters with a digit. Blanks at the ends count and are not trimmed: " Q1XY
    // " has six characters and passes, " Q1XYZ " has seven and fails.
    const struct
    {
        const char* text;
        bool valid;
    } rows[] = {
        // Letters and digits, in either case.
        {"Q1XY", true},
        {"q1xy", true},
        {"K2ABCD", true},
        {"K1A", true},        // a 1x1 special-event call
        {"DL60RRDXA", true},  // the long special calls
        {"OZ24QUEEN", true},
        {"8J49JARL", true},
        {"ab12cd34ef", true},
        {"Q1", false},
        {"AB12CD34EFG", false},
        {"ABCD", false},
        {"ABCDEFGH", false},
        {"", false},
        // What the first rule took, still taken: 4 to 6 characters of any kind with a digit.
        {"A1 B", true},
        {"1234", true},
        {" Q1XY ", true},
        {"Q1\xc3\x85X", true}, // four characters, five bytes
        // And what both refuse.
        {"123", false},
        {" Q1XYZ ", false},
        {"Q1-XY/P", false},
        {"DL60RRDXA/P", false},
        {"\xc3\x85\xc3\x85\xc3\x85", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(tavrix::checkCall(row.text), row.valid);
    }
}

// An entry is trimmed, raised to upper case and given its "/" on the side that meets the call, so
// " VP2E/ " becomes "VP2E/" and "p" becomes "/P". Entering the stroke or leaving it out gives the
// same stored text.
TEST(CallSign, DesignatorsBeforeAndAfterTheCall)
{
    using tavrix::DesignatorPlace;
    const struct
    {
        const char* text;
        DesignatorPlace place;
        // An empty string and no value differ: the first means that no designator was entered and
        // is accepted, the second that the entry was refused.
        std::optional<std::string> stored;
    } rows[] = {
        {"DL/", DesignatorPlace::Prefix, "DL/"},
        {"dl", DesignatorPlace::Prefix, "DL/"},
        {" VP2E/ ", DesignatorPlace::Prefix, "VP2E/"},
        {"/P", DesignatorPlace::Suffix, "/P"},
        {"p", DesignatorPlace::Suffix, "/P"},
        {"/mm", DesignatorPlace::Suffix, "/MM"},
        {"/QRP", DesignatorPlace::Suffix, "/QRP"},
        {"/4", DesignatorPlace::Suffix, "/4"},
        {"", DesignatorPlace::Suffix, ""},
        {"  ", DesignatorPlace::Prefix, ""},
        // The "/" joins it to the call: on the call's side only, and once.
        {"/DL", DesignatorPlace::Prefix, std::nullopt},
        {"P/", DesignatorPlace::Suffix, std::nullopt},
        {"D/L", DesignatorPlace::Prefix, std::nullopt},
        {"//P", DesignatorPlace::Suffix, std::nullopt},
        {"/", DesignatorPlace::Suffix, std::nullopt},
        // Letters and digits only, at most six.
        {"/P M", DesignatorPlace::Suffix, std::nullopt},
        {"/P.", DesignatorPlace::Suffix, std::nullopt},
        {"../", DesignatorPlace::Prefix, std::nullopt},
        {"/ABCDEFG", DesignatorPlace::Suffix, std::nullopt},
        {"/ABCDEF", DesignatorPlace::Suffix, "/ABCDEF"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(tavrix::enteredDesignator(row.text, row.place), row.stored);
    }
}

// The path is the program folder, wav_v/ or wav_c/, the character, then V.wav or C.wav. The alert
// is an empty string in the list, and a two-byte letter gives just one. The last literal is split
// before its 1 because a hex escape would otherwise take that digit in.
TEST(AnnouncementPlan, OneSoundPerCharacterInOrder)
{
    using tavrix::SoundType;
    EXPECT_EQ(tavrix::announcementFiles(SoundType::Voice, "Q1XY", "/opt/tavrix/", ""),
              (std::vector<std::string>{"/opt/tavrix/wav_v/QV.wav", "/opt/tavrix/wav_v/1V.wav",
                                        "/opt/tavrix/wav_v/XV.wav", "/opt/tavrix/wav_v/YV.wav"}));
    // The user's own file is ignored unless the sound type is File.
    EXPECT_EQ(tavrix::announcementFiles(SoundType::Cw, "Q1", "/opt/tavrix/", "/home/me/id.wav"),
              (std::vector<std::string>{"/opt/tavrix/wav_c/QC.wav", "/opt/tavrix/wav_c/1C.wav"}));
    // With File the call sign plays no part: the one path is returned as it was given.
    EXPECT_EQ(tavrix::announcementFiles(SoundType::File, "Q1XY", "/opt/tavrix/", "/home/me/id.wav"),
              (std::vector<std::string>{"/home/me/id.wav"}));
    // Characters without a sound of their own (a blank, a slash, a letter beyond ASCII) take the
    // alert, one each, and never form a path.
    EXPECT_EQ(tavrix::announcementFiles(SoundType::Voice, "A/ \xc3\x85" "1", "/t/", ""),
              (std::vector<std::string>{"/t/wav_v/AV.wav", "", "", "", "/t/wav_v/1V.wav"}));
}

// In voice, /P, /M, /MM and /AM have one recording for the whole designator, stroke included.
// Others are spelled out with the stroke in its written place, after DL but before QRP. Morse
// spells out every suffix here, so "/MM" takes three files in CW and one in voice. A wave file
// stands for the whole announcement and gets no designator sounds.
TEST(AnnouncementPlan, DesignatorsAreSpokenAndKeyedWithTheirStroke)
{
    using tavrix::SoundType;
    const struct
    {
        const char* designator;
        SoundType type;
        std::vector<std::string> files; ///< in the folder /t/wav_v/ or /t/wav_c/
    } rows[] = {
        {"DL/", SoundType::Voice, {"DV.wav", "LV.wav", "StrokeV.wav"}},
        {"DL/", SoundType::Cw, {"DC.wav", "LC.wav", "SlashC.wav"}},
        {"/P", SoundType::Voice, {"PortableV.wav"}},
        {"/p", SoundType::Voice, {"PortableV.wav"}},
        {"/M", SoundType::Voice, {"MobileV.wav"}},
        {"/MM", SoundType::Voice, {"MaritimeMobileV.wav"}},
        {"/AM", SoundType::Voice, {"AeronauticalMobileV.wav"}},
        {"/P", SoundType::Cw, {"SlashC.wav", "PC.wav"}},
        {"/MM", SoundType::Cw, {"SlashC.wav", "MC.wav", "MC.wav"}},
        {"/QRP", SoundType::Voice, {"StrokeV.wav", "QV.wav", "RV.wav", "PV.wav"}},
        {"/4", SoundType::Voice, {"StrokeV.wav", "4V.wav"}},
        {"", SoundType::Voice, {}},
        {"/P", SoundType::File, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.designator);
        std::vector<std::string> expected;
        // The rows hold bare file names, and the type picks the folder. The File row has no names,
        // so the second folder is used for CW alone.
        for (const std::string& file : row.files)
            expected.push_back(std::string(row.type == SoundType::Voice ? "/t/wav_v/" : "/t/wav_c/") + file);
        EXPECT_EQ(tavrix::designatorFiles(row.type, row.designator, "/t/"), expected);
    }
}

TEST(AnnouncementPlan, LetterSoundsAreFoundWhateverTheCase)
{
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto folder = std::filesystem::temp_directory_path() / ("tavrix-case-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before the lookups start.
    std::ofstream(folder / "QV.wav") << "x";
    EXPECT_EQ(tavrix::findIgnoringCase((folder / "qV.wav").string()), (folder / "QV.wav").string());
    EXPECT_EQ(tavrix::findIgnoringCase((folder / "QV.wav").string()), (folder / "QV.wav").string());
    // Without a match the path comes back as it was asked for, not empty, and a folder that does
    // not exist is treated the same way without an exception.
    EXPECT_EQ(tavrix::findIgnoringCase((folder / "ZV.wav").string()), (folder / "ZV.wav").string());
    EXPECT_EQ(tavrix::findIgnoringCase((folder / "none" / "ZV.wav").string()), (folder / "none" / "ZV.wav").string());
    std::filesystem::remove_all(folder);
}

TEST(PresenceMarker, FoundAnywhereInTheFirst255Characters)
{
    // The marker has 15 characters, so after 240 of padding it ends at character 255 and is still
    // found. One more "x" pushes its last letter to 256, and a marker that is only partly inside
    // the limit does not count.
    const std::string padding(240, 'x');
    const struct
    {
        const char* name;
        std::string title;
        bool found;
    } rows[] = {
        {"exact", "Tavrix Settings", true},
        {"any case", "editing tAvRiX sEtTiNgS.txt - Editor", true},
        {"ends at character 255", padding + "Tavrix Settings", true},
        {"beyond character 255", padding + "xTavrix Settings", false},
        {"multi-byte characters count once", std::string(120, 'x') + std::string(60, '\xc3') + "" +
                                                 "Tavrix Settings", true},
        {"other window", "Tavrix", false},
        {"empty", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tavrix::titleContainsMarker(row.title, tavrix::kPresenceMarker), row.found);
    }
}

// A start command with a slash gives its own folder, taken from the working folder when relative
// and with "." steps removed: "bin/./tavrix" under /work gives "/work/bin/". A bare name or an
// empty one says nothing about the place, so the third argument is used. The result ends in a
// slash in each case, ready for a file name to be added.
TEST(ExecutableDirectory, TheFolderItWasStartedFromLinksAndAll)
{
    const struct
    {
        const char* startedAs;
        const char* expected;
    } rows[] = {
        {"/home/op/.local/share/tavrix/tavrix", "/home/op/.local/share/tavrix/"}, // a link, not resolved
        {"./tavrix", "/work/"},
        {"bin/./tavrix", "/work/bin/"},
        {"tavrix", "/usr/lib/tavrix/"}, // found on the search path: the executable's own folder
        {"", "/usr/lib/tavrix/"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.startedAs);
        EXPECT_EQ(tavrix::executableDirectory(row.startedAs, "/work", "/usr/lib/tavrix"), row.expected);
    }
}

} // namespace
