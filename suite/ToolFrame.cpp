// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolFrame.h"

#include "Dialogs.h"
#include "QtText.h"
#include "WindowPlacement.h"
#include "X11Windows.h"
#include "core/PresenceMarker.h"
#include "core/SettingsFile.h"

#include <QWidget>
#include <filesystem>
#include <system_error>

namespace tavrix::ui {

std::string ToolFrame::settingsPath()
{
    std::error_code error;
    std::string directory = std::filesystem::current_path(error).string();
    // A working directory that is gone must not turn into the root folder.
    if (error || directory.empty())
        directory = ".";
    return settings::toolSettingsPath(directory);
}

bool ToolFrame::startUp(QWidget* window, const ToolProfile& profile)
{
    const SettingsFile file(settingsPath());
    moveToStoredPlace(window, settings::read(file, profile.position.left), settings::read(file, profile.position.top));

    if (findWindowByName(kPresenceMarker) == 0) {
        dialogs().message(nullptr, MessageKind::Error, QString::fromStdString(hostAbsentMessage(profile)),
                          MessageButtons::Ok);
        return false;
    }
    if (profile.callSignCheck && settings::read(file, settings::CallSign).empty()) {
        dialogs().message(nullptr, MessageKind::Information,
                          toQString(kNoCallSignMessage),
                          MessageButtons::Ok);
        return false;
    }
    return true;
}

void ToolFrame::shutDown(const QWidget* window, const ToolProfile& profile)
{
    SettingsFile file(settingsPath());
    settings::write(file, profile.position.top, window->y());
    settings::write(file, profile.position.left, window->x());
}

} // namespace tavrix::ui
