// SPDX-License-Identifier: GPL-3.0-or-later
#include "TIDSet2.h"

#include "core/PresenceMarker.h"
#include "suite/X11Windows.h"

namespace tavrix {

TIDSet2::TIDSet2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("IDSet2"));
    setWindowTitle(QString::fromUtf8(kPresenceMarker.data(), static_cast<qsizetype>(kPresenceMarker.size())));
    setGeometry(338, 260, 183, 37);
    // A never-shown widget has no native window until asked for one; the class also names it.
    ui::setWindowClass(this, "IDSet2", "TIDSet2");
}

} // namespace tavrix
