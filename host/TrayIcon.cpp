// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayIcon.h"

#include "ProgramItems.h"

#include <QActionGroup>
#include <QMenu>
#include <QSystemTrayIcon>

namespace tavrix {

namespace {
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
    icon = new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/tray0.png")), this);
    icon->setObjectName(QStringLiteral("trayIcon"));
    icon->setToolTip(kTip);
    icon->setContextMenu(menu);
    connect(icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::MiddleClick)
            emit restoreRequested();
    });
    icon->show();
}

void TrayIcon::showStatus(const QStringList& lines)
{
    QStringList tip{kTip};
    for (const QString& line : lines)
        if (!line.isEmpty())
            tip << line;
    icon->setToolTip(tip.join(QLatin1Char('\n')));
}

void TrayIcon::notify(const QString& text)
{
    icon->showMessage(QStringLiteral("Tavrix"), text, QSystemTrayIcon::Information, 5000);
    emit notified(text);
}

void TrayIcon::showPicture(bool idOn)
{
    icon->setIcon(QIcon(idOn ? QStringLiteral(":/icons/ht2.png") : QStringLiteral(":/icons/ht.png")));
}

void TrayIcon::showCheckMarks(bool idOn)
{
    onAction->setChecked(idOn);
    offAction->setChecked(!idOn);
}

} // namespace tavrix
