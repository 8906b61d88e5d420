// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPlacement.h"

#include "core/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QRect>
#include <QWidget>
#include <vector>

namespace tavrix::ui {

void moveToStoredPlace(QWidget* window, int left, int top)
{
    std::vector<ScreenRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        screens.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    const ScreenPoint place = placeOnScreens({left, top}, window->width(), window->height(), screens);
    window->move(place.x, place.y);
}

void placeOverOwner(QWidget* dialog)
{
    const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible() || !owner->screen())
        return;
    dialog->adjustSize();
    const QRect outer = owner->frameGeometry();
    const QRect inner = owner->geometry();
    // The dialog's own frame is not known before it is shown: the owner's is the best guess.
    const FrameMargins frame{inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom()};
    const QRect area = owner->screen()->availableGeometry();
    const ScreenPoint inside =
        tavrix::placeOverOwner({outer.x(), outer.y(), outer.width(), outer.height()}, dialog->width(),
                               dialog->height(), frame, {area.x(), area.y(), area.width(), area.height()});
    // The inside's place, not the frame's: a window manager may put a frame that a window asks
    // for before it is shown where the inside would go, its title bar off the screen.
    dialog->setGeometry(inside.x, inside.y, dialog->width(), dialog->height());
}

} // namespace tavrix::ui
