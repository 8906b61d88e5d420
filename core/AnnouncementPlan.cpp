// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnnouncementPlan.h"

#include "TextCase.h"

#include <filesystem>
#include <system_error>

namespace tavrix {

std::vector<std::string> announcementFiles(SoundType type, std::string_view callSign,
                                           std::string_view executableDirectory, std::string_view waveFile)
{
    if (type == SoundType::File)
        return {std::string(waveFile)};

    const std::string_view folder = type == SoundType::Voice ? "wav_v/" : "wav_c/";
    const char suffix = type == SoundType::Voice ? 'V' : 'C';
    std::vector<std::string> files;
    for (std::size_t i = 0; i < callSign.size(); ++i) {
        const char c = callSign[i];
        if (isAsciiLetterOrDigit(c)) {
            files.push_back(std::string(executableDirectory) + std::string(folder) + c + suffix + ".wav");
            continue;
        }
        // Blanks, "/" and the like have no sound of their own; a character beyond ASCII counts
        // once, however many bytes it takes.
        files.emplace_back();
        while (i + 1 < callSign.size() && (static_cast<unsigned char>(callSign[i + 1]) & 0xC0) == 0x80)
            ++i;
    }
    return files;
}

std::vector<std::string> designatorFiles(SoundType type, std::string_view designator,
                                         std::string_view executableDirectory)
{
    if (type == SoundType::File || designator.empty())
        return {};
    const std::string folder = std::string(executableDirectory) + (type == SoundType::Voice ? "wav_v/" : "wav_c/");
    if (type == SoundType::Voice) {
        static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
            {"/P", "Portable"}, {"/M", "Mobile"}, {"/MM", "MaritimeMobile"}, {"/AM", "AeronauticalMobile"}};
        for (const auto& [suffix, word] : kWords)
            if (equalsIgnoringAsciiCase(designator, suffix))
                return {folder + std::string(word) + "V.wav"};
    }
    const std::string slash = folder + (type == SoundType::Voice ? "StrokeV.wav" : "SlashC.wav");
    std::vector<std::string> files;
    std::size_t from = 0;
    for (std::size_t i = 0; i < designator.size(); ++i) {
        if (designator[i] != '/')
            continue;
        const auto letters = announcementFiles(type, designator.substr(from, i - from), executableDirectory, {});
        files.insert(files.end(), letters.begin(), letters.end());
        files.push_back(slash);
        from = i + 1;
    }
    const auto letters = announcementFiles(type, designator.substr(from), executableDirectory, {});
    files.insert(files.end(), letters.begin(), letters.end());
    return files;
}

std::string findIgnoringCase(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (path.empty() || fs::exists(path, error))
        return path;
    const fs::path wanted(path);
    const std::string name = wanted.filename().string();
    for (const auto& entry : fs::directory_iterator(wanted.parent_path(), error)) {
        if (equalsIgnoringAsciiCase(entry.path().filename().string(), name))
            return entry.path().string();
    }
    return path;
}

} // namespace tavrix
