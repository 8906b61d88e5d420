// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPlacement.h"

#include "core/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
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

} // namespace tavrix::ui
