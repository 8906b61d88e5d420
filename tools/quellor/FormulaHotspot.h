// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RectangleShape.h"
#include "core/HotspotBox.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <array>

class QTimer;

namespace tavrix::quellor {

/// A clickable area over a picture. It draws nothing inside its rectangle, so the picture
/// beneath stays visible, yet takes the mouse, its cursor and its hint. Around the rectangle it
/// can show a box of four bars, steady or flashing. The bars are rectangle shapes beside the
/// hot-spot on its parent; they go with the hot-spot.
class FormulaHotspot : public QWidget
{
    Q_OBJECT

public:
    /// A new hot-spot is 32 x 32, white, 3 pixels thick, boxed and not flashing. Its bars come
    /// at the first update that finds it on a parent.
    explicit FormulaHotspot(QWidget* parent = nullptr);
    ~FormulaHotspot() override;

    QColor color() const;
    int flashTime() const { return m_box.flashTime(); }
    int lineWidth() const { return m_box.lineWidth(); }
    bool showBox() const { return m_box.showBox(); }
    bool showHint() const { return m_showHint; }
    int tag() const { return m_tag; }

    /// The box colour; the bars take it at the next paint.
    void setColor(const QColor& color);
    /// Flashing interval in milliseconds; below 100 the box is steady.
    void setFlashTime(int milliseconds);
    /// Box thickness; never below 2. The bars take it at the next paint.
    void setLineWidth(int width);
    void setShowBox(bool show);
    void setShowHint(bool show) { m_showHint = show; }
    void setTag(int tag) { m_tag = tag; }

    /// The box's state, and its bars (null until created), for those who look closely.
    const HotspotBox& box() const { return m_box; }
    RectangleShape* bar(HotspotBox::Bar which) const { return m_bars[which]; }
    QTimer* flashTimer() const { return m_flashTimer; }

signals:
    /// A left click inside the rectangle.
    void clicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateBox();
    void flashTick();

    HotspotBox m_box;
    QTimer* m_flashTimer;
    std::array<QPointer<RectangleShape>, 4> m_bars{};
    bool m_showHint = false;
    int m_tag = 0;
    bool m_pressed = false;
};

} // namespace tavrix::quellor
