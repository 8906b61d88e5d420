// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <string>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace tavrix {

/// The host in the system tray: a picture that shows whether the ID is on, a left click that
/// brings the window back, and a right-click menu with the ID's switches and the programs.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    TrayIcon(QWidget* owner, const std::string& executableDirectory);

    /// The picture follows the ID; until the ID is first switched it is the host's own.
    void showPicture(bool idOn);
    /// The On/Off items' check marks.
    void showCheckMarks(bool idOn);
    /// What went wrong with the last announcement, under the usual tip; nothing when empty.
    void showFault(const QString& fault);

    QSystemTrayIcon* icon = nullptr;
    QMenu* menu = nullptr;
    QAction* onAction = nullptr;
    QAction* offAction = nullptr;
    QAction* resetAction = nullptr;
    QAction* exitAction = nullptr;

signals:
    void restoreRequested();
};

} // namespace tavrix
