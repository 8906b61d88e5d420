// SPDX-License-Identifier: GPL-3.0-or-later
#include "RectangleShape.h"

#include <QPainter>

namespace tavrix::quellor {

RectangleShape::RectangleShape(QWidget* parent) : QWidget(parent) {}

// Each setter repaints only on a real change: the hot-spot restyles its bars from its own
// paint, and a repaint of an unchanged bar there would be wasted.
void RectangleShape::setFillColor(const QColor& color)
{
    if (color != m_fill) {
        m_fill = color;
        update();
    }
}

void RectangleShape::setSolid(bool solid)
{
    if (solid != m_solid) {
        m_solid = solid;
        update();
    }
}

void RectangleShape::setOutline(bool outline)
{
    if (outline != m_outline) {
        m_outline = outline;
        update();
    }
}

void RectangleShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_solid)
        painter.fillRect(rect(), m_fill);
    if (m_outline) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace tavrix::quellor
