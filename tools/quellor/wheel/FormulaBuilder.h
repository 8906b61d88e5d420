// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QPainterPath>
#include <QString>

#include <initializer_list>

// Lays out the small formulas of the wheel (fractions, squares, square roots) as one
// filled outline each, so that the wheel painter knows their exact ink before placing them.
class FormulaBuilder
{
public:
    // A laid-out piece: baseline at y = 0, pen start at x = 0.
    struct Piece
    {
        QPainterPath path;
        qreal advance = 0; // room it takes in a row
    };

    explicit FormulaBuilder(const QFont &font);

    Piece text(const QString &text) const;
    Piece squared(const Piece &base) const;
    Piece fraction(const Piece &numerator, const Piece &denominator) const;
    Piece root(const Piece &radicand) const;
    Piece row(std::initializer_list<Piece> pieces) const;

private:
    QFont m_font;
    QFont m_exponentFont;
    qreal m_rule;  // thickness of fraction bars and radical strokes
    qreal m_axis;  // height of fraction bars above the baseline
    qreal m_gap;   // clearance between a bar and the ink next to it
};
