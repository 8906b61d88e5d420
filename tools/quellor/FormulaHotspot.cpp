// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormulaHotspot.h"

#include "RectangleShape.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>

namespace tavrix::quellor {

namespace {

QColor toQColor(Rgb color)
{
    return QColor(color.red, color.green, color.blue);
}

} // namespace

FormulaHotspot::FormulaHotspot(QWidget* parent) : QWidget(parent), m_flashTimer(new QTimer(this))
{
    resize(32, 32);
    connect(m_flashTimer, &QTimer::timeout, this, &FormulaHotspot::flashTick);
    // A window of its own would be no hot-spot: without a parent it waits to be placed and
    // shown, as any widget given a new parent does.
    if (parent)
        setVisible(true);
}

FormulaHotspot::~FormulaHotspot()
{
    // The bars live on the parent but belong to the hot-spot.
    for (const QPointer<RectangleShape>& bar : m_bars)
        delete bar.data();
}

QColor FormulaHotspot::color() const
{
    return toQColor(m_box.color());
}

void FormulaHotspot::setColor(const QColor& color)
{
    m_box.setColor({color.red(), color.green(), color.blue()});
    update();
}

void FormulaHotspot::setFlashTime(int milliseconds)
{
    m_box.setFlashTime(milliseconds);
    const HotspotBox::Timer& timer = m_box.timer();
    if (timer.enabled)
        m_flashTimer->start(timer.interval);
    else
        m_flashTimer->stop();
    updateBox();
}

void FormulaHotspot::setLineWidth(int width)
{
    m_box.setLineWidth(width);
    update();
}

void FormulaHotspot::setShowBox(bool show)
{
    m_box.setShowBox(show);
    updateBox();
}

void FormulaHotspot::flashTick()
{
    m_box.flashTick();
    updateBox();
}

void FormulaHotspot::updateBox()
{
    QWidget* surface = parentWidget();
    std::optional<PixelRect> placed;
    if (surface)
        placed = PixelRect{x(), y(), width(), height()};
    if (m_box.update(placed)) {
        // Created in the order left, top, right, bottom, each above the hot-spot.
        for (auto which : {HotspotBox::LeftBar, HotspotBox::TopBar, HotspotBox::RightBar, HotspotBox::BottomBar}) {
            auto* bar = new RectangleShape(surface);
            bar->setObjectName(objectName() + QStringLiteral("Bar%1").arg(int(which)));
            bar->show();
            m_bars[which] = bar;
        }
    }
    if (!m_box.barsCreated())
        return;
    for (auto which : {HotspotBox::LeftBar, HotspotBox::RightBar, HotspotBox::TopBar, HotspotBox::BottomBar}) {
        RectangleShape* bar = m_bars[which];
        if (!bar)
            continue;
        const HotspotBox::BarShape& shape = m_box.bar(which);
        const QRect rect(shape.rect.left, shape.rect.top, shape.rect.width, shape.rect.height);
        if (bar->geometry() != rect)
            bar->setGeometry(rect);
        bar->setFillColor(toQColor(shape.color));
        bar->setSolid(shape.solid);
        bar->setOutline(shape.outline);
    }
}

bool FormulaHotspot::event(QEvent* event)
{
    // No hint to show: nothing is shown, not even the hint of what lies behind.
    if (event->type() == QEvent::ToolTip && (!m_showHint || toolTip().isEmpty())) {
        QToolTip::hideText();
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void FormulaHotspot::paintEvent(QPaintEvent*)
{
    // The box follows the hot-spot wherever it is painted; inside, the picture shows through.
    updateBox();
}

void FormulaHotspot::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    event->accept();
}

void FormulaHotspot::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

void FormulaHotspot::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    update();
}

void FormulaHotspot::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

} // namespace tavrix::quellor
