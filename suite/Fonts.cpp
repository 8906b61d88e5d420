// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fonts.h"

#include <QLabel>
#include <algorithm>

namespace tavrix::ui {

void growToFit(QLabel* label)
{
    const QRect box = label->geometry();
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + 2;
    if (label->text().contains(QLatin1Char('\n')) || needed <= box.width())
        return;
    const int room = label->parentWidget() ? label->parentWidget()->width() : needed;
    const int width = std::min(needed, room);
    int left = label->alignment() & Qt::AlignHCenter ? box.center().x() + 1 - width / 2 : box.left();
    left = std::clamp(left, 0, std::max(0, room - width));
    label->setGeometry(left, box.top(), width, box.height());
}

} // namespace tavrix::ui
