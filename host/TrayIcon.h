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

    /// The picture and the menu's check marks follow the ID.
    void showIdState(bool on);
    /// Until the ID is first switched, the tray shows the host's own picture.
    void showCheckMarks(bool on);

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
