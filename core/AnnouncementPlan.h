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

/// `path` if it exists; otherwise a file of the same folder whose name differs only in the case
/// of ASCII letters, so a call sign stored in lower case by hand still finds its sounds.
std::string findIgnoringCase(const std::string& path);

} // namespace tavrix
