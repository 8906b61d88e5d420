// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayIcon.h"

#include "ProgramItems.h"

#include <QActionGroup>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <utility>

namespace tavrix {

namespace {
// Builds the tray menu at once but leaves the icon itself until later. The picture and tip are
// kept in members, so updates that come before the icon exists are stored and icon() applies the
// latest ones when it makes it. From then on, showPicture() and showStatus() change both the
// stored value and the live icon.
const QString kTip = QStringLiteral("Left Click-Tavrix, Right Click-Options");
}

TrayIcon::TrayIcon(QWidget* owner, const std::string& executableDirectory) : QObject(owner)
{
    menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("trayMenu"));
    QMenu* onOff = menu->addMenu(QStringLiteral("On/Off"));
    onOff->setObjectName(QStringLiteral("trayOnOffMenu"));
    onAction = onOff->addAction(QStringLiteral("Turn &On"));
    onAction->setObjectName(QStringLiteral("trayOnAction"));
    offAction = onOff->addAction(QStringLiteral("Turn O&ff"));
    offAction->setObjectName(QStringLiteral("trayOffAction"));
    // An action group is exclusive by default, so a click that checks one item unchecks the other.
    auto* group = new QActionGroup(this);
    for (QAction* item : {onAction, offAction}) {
        item->setCheckable(true);
        group->addAction(item);
    }
    resetAction = menu->addAction(QStringLiteral("&Reset"));
    resetAction->setObjectName(QStringLiteral("trayResetAction"));
    menu->addSeparator();
    addProgramItems(menu, owner, executableDirectory, QStringLiteral("TrayItem"));
    menu->addSeparator();
    exitAction = menu->addAction(QStringLiteral("E&xit"));
    exitAction->setObjectName(QStringLiteral("trayExitAction"));

    // In the tray from the host's start on, with its own picture until the ID is switched.
    m_picture = QStringLiteral(":/icons/tray0.png");
    m_toolTip = kTip;
    // A zero timer fires only once the event loop runs, and is dropped if this object goes first.
    // If notify() has already made the icon, the call just returns it.
    QTimer::singleShot(0, this, [this] { icon(); });
}

QSystemTrayIcon* TrayIcon::icon()
{
    if (m_icon)
        return m_icon;
    m_icon = new QSystemTrayIcon(QIcon(m_picture), this);
    m_icon->setObjectName(QStringLiteral("trayIcon"));
    m_icon->setToolTip(m_toolTip);
    // The icon does not take ownership of the menu, which stays a child of the owner widget.
    m_icon->setContextMenu(menu);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::MiddleClick)
            emit restoreRequested();
    });
    m_icon->show();
    return m_icon;
}

void TrayIcon::showStatus(const QStringList& lines)
{
    QStringList tip{kTip};
    for (const QString& line : lines)
        if (!line.isEmpty())
            tip << line;
    // With lines {"", "A"} the tip is kTip, a newline and "A".
    QString toolTip = tip.join(QLatin1Char('\n'));
    // Told at every reading of the rig: the tray hears only of a change.
    if (toolTip == m_toolTip)
        return;
    m_toolTip = std::move(toolTip);
    if (m_icon)
        m_icon->setToolTip(m_toolTip);
}

void TrayIcon::notify(const QString& text)
{
    // Goes through icon(), so a notification sent early makes the icon on the spot. The 5000 is in
    // milliseconds, and the desktop may ignore it.
    icon()->showMessage(QStringLiteral("Tavrix"), text, QSystemTrayIcon::Information, 5000);
    emit notified(text);
}

void TrayIcon::showPicture(bool idOn)
{
    m_picture = idOn ? QStringLiteral(":/icons/ht2.png") : QStringLiteral(":/icons/ht.png");
    if (m_icon)
        m_icon->setIcon(QIcon(m_picture));
}

void TrayIcon::showCheckMarks(bool idOn)
{
    // setChecked() emits toggled but not triggered, so showing the state does not act like a click
    // on the item.
    onAction->setChecked(idOn);
    offAction->setChecked(!idOn);
}

} // namespace tavrix
