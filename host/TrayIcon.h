// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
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
    /// The usual tip, then the lines given (the time to the next identification, what went
    /// wrong with the last one); empty lines are left out.
    void showStatus(const QStringList& lines);
    /// A desktop notification from the tray icon.
    void notify(const QString& text);

    /// The icon in the tray, made the first time it is asked for, or as soon as the event loop
    /// runs. Making it asks the session's message bus how the desktop shows tray icons (and,
    /// with no bus, tries to start one): the operator need not wait for that to see the window.
    QSystemTrayIcon* icon();

    QMenu* menu = nullptr;
    QAction* onAction = nullptr;
    QAction* offAction = nullptr;
    QAction* resetAction = nullptr;
    QAction* exitAction = nullptr;

signals:
    void restoreRequested();
    /// A notification has been shown.
    void notified(const QString& text);

private:
    QSystemTrayIcon* m_icon = nullptr;
    QString m_picture;
    QString m_toolTip;
};

} // namespace tavrix
