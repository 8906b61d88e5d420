// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

// Draws the Ohm's law formula wheel: twelve formulas around a circle of four coloured
// quadrants, each formula centred in the rectangle where the calculator window puts its
// clickable hot-spot, and the title inside the title's hot-spot.
class FormulaWheel
{
public:
    static constexpr int Width = 405;
    static constexpr int Height = 369;

    struct Spot
    {
        QRect rect;     // left, top, width, height in window client (= picture) coordinates
        int formula;    // 1 to 12 clockwise from twelve o'clock; 0 for the title
        const char *what;
    };

    // The calculator window's thirteen hot-spots, in order.
    static const std::array<Spot, 13> &spots();

    // The picture. Fails (returns a null image and sets the error) when a formula or the
    // title cannot be made to fit its hot-spot at a readable size. The notes say which
    // letter size each one got.
    static QImage paint(QString *error, QStringList *notes);

    // The picture with each hot-spot outlined in red just outside its rectangle.
    static QImage withSpotsOutlined(const QImage &picture);
};
