// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace tavrix::quellor {

/// A plain rectangle shape: filled with a colour or clear, with or without a thin black
/// outline. It has no handlers of its own.
class RectangleShape : public QWidget
{
    Q_OBJECT

public:
    explicit RectangleShape(QWidget* parent);

    QColor fillColor() const { return m_fill; }
    bool isSolid() const { return m_solid; }

    void setFillColor(const QColor& color);
    /// Solid fill, or clear so that whatever lies beneath shows through.
    void setSolid(bool solid);
    void setOutline(bool outline);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill = Qt::white;
    bool m_solid = true;
    bool m_outline = true;
};

} // namespace tavrix::quellor
