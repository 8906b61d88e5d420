// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "IdScheduler.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

/// The sound files of one announcement, in playing order: for Voice and CW one letter sound per
/// character of the call sign (folder + "wav_v/" + character + "V.wav", or "wav_c/" and "C.wav"),
/// for File the operator's wave file. An empty path stands for a sound that cannot exist (a
/// character that is not a letter or digit, or no wave file chosen): the alert plays there.
/// `executableDirectory` ends with "/".
std::vector<std::string> announcementFiles(SoundType type, std::string_view callSign,
                                           std::string_view executableDirectory, std::string_view waveFile);

/// The sound files of a designator ("DL/", "/P"), played before the call's for a prefix and
/// after them for a suffix: its letters and digits as the call's are, and its "/" in Morse as the
/// slash (wav_c/SlashC.wav) and in Voice as the word "stroke" (wav_v/StrokeV.wav). Said as words
/// of their own: /P "portable", /M "mobile", /MM "maritime mobile", /AM "aeronautical mobile"
/// (wav_v/PortableV.wav, MobileV.wav, MaritimeMobileV.wav, AeronauticalMobileV.wav). Nothing
/// for File, whose wave file is the whole ID, nor for an empty designator.
std::vector<std::string> designatorFiles(SoundType type, std::string_view designator,
                                         std::string_view executableDirectory);

/// `path` if it exists; otherwise a file of the same folder whose name differs only in the case
/// of ASCII letters, so a call sign stored in lower case by hand still finds its sounds.
std::string findIgnoringCase(const std::string& path);

} // namespace tavrix
