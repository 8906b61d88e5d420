// SPDX-License-Identifier: GPL-3.0-or-later
#include "PresenceWindow.h"

#include "core/PresenceMarker.h"
#include "suite/QtText.h"
#include "suite/X11Windows.h"

namespace tavrix {

PresenceWindow::PresenceWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("presenceWindow"));
    setWindowTitle(ui::toQString(kPresenceMarker));
    setGeometry(338, 260, 183, 37);
    // A never-shown widget has no native window until asked for one; the class also names it.
    ui::setWindowClass(this, windowclass::kPresence);
}

} // namespace tavrix
