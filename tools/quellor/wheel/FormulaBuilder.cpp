// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormulaBuilder.h"

#include <QFontMetricsF>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

FormulaBuilder::FormulaBuilder(const QFont &font)
    : m_font(font)
    , m_exponentFont(font)
{
    const qreal em = m_font.pixelSize();
    m_exponentFont.setPixelSize(std::max(8, qRound(em * 0.62)));
    // Whole-pixel bars stay crisp in the picture; the wheel places formulas on whole pixels too.
    m_rule = std::max<qreal>(2.0, std::round(em * 0.09));
    m_axis = std::round(QFontMetricsF(m_font).xHeight() / 2.0);
    m_gap = std::max<qreal>(2.0, std::round(em * 0.1));
}

FormulaBuilder::Piece FormulaBuilder::text(const QString &text) const
{
    Piece piece;
    piece.path.addText(0, 0, m_font, text);
    piece.advance = QFontMetricsF(m_font).horizontalAdvance(text);
    return piece;
}

FormulaBuilder::Piece FormulaBuilder::squared(const Piece &base) const
{
    Piece exponent;
    exponent.path.addText(0, 0, m_exponentFont, QStringLiteral("2"));
    // Raise the 2 so that its foot sits near the middle of the base letter's height.
    const qreal baseTop = base.path.boundingRect().top();
    const qreal lift = std::round(-baseTop * 0.45);
    const qreal kern = 1.0;
    Piece piece = base;
    piece.path.addPath(exponent.path.translated(base.advance + kern, -lift));
    piece.advance = base.advance + kern + QFontMetricsF(m_exponentFont).horizontalAdvance(QStringLiteral("2"));
    return piece;
}

FormulaBuilder::Piece FormulaBuilder::fraction(const Piece &numerator, const Piece &denominator) const
{
    const QRectF num = numerator.path.boundingRect();
    const QRectF den = denominator.path.boundingRect();
    const qreal overhang = 2.0;
    const qreal barWidth = std::ceil(std::max(num.width(), den.width()) + 2 * overhang);
    const qreal barTop = -m_axis - std::round(m_rule / 2);
    const qreal barBottom = barTop + m_rule;

    Piece piece;
    piece.path.addRect(QRectF(0, barTop, barWidth, m_rule));
    // Centre both parts on the bar by their ink, not by their advance, so that letters with
    // side bearings (V, P) do not lean.
    const qreal numX = std::round((barWidth - num.width()) / 2 - num.left());
    const qreal numY = barTop - m_gap - num.bottom();
    piece.path.addPath(numerator.path.translated(numX, numY));
    const qreal denX = std::round((barWidth - den.width()) / 2 - den.left());
    const qreal denY = barBottom + m_gap - den.top();
    piece.path.addPath(denominator.path.translated(denX, denY));
    piece.advance = barWidth;
    return piece;
}

FormulaBuilder::Piece FormulaBuilder::root(const Piece &radicand) const
{
    const QRectF ink = radicand.path.boundingRect();
    const qreal overbar = std::round(ink.top() - m_gap) - m_rule / 2; // centre line of the overbar
    const qreal bottom = ink.bottom() + 1;
    const qreal height = bottom - overbar;
    const qreal hook = std::round(std::max<qreal>(m_font.pixelSize() * 0.45, height * 0.3));
    const qreal innerLeft = hook + m_gap;

    // Small up-tick, long down-stroke to the foot, long up-stroke to the overbar.
    QPainterPath sign;
    sign.moveTo(0, overbar + height * 0.58);
    sign.lineTo(hook * 0.28, overbar + height * 0.50);
    sign.lineTo(hook * 0.58, bottom);
    sign.lineTo(hook, overbar);
    sign.lineTo(innerLeft + ink.width() + m_gap, overbar);

    QPainterPathStroker stroker;
    stroker.setWidth(m_rule);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setCapStyle(Qt::FlatCap);

    Piece piece;
    piece.path = stroker.createStroke(sign).simplified();
    piece.path.addPath(radicand.path.translated(std::round(innerLeft - ink.left()), 0));
    piece.advance = innerLeft + ink.width() + m_gap;
    return piece;
}

FormulaBuilder::Piece FormulaBuilder::row(std::initializer_list<Piece> pieces) const
{
    Piece result;
    for (const Piece &piece : pieces) {
        result.path.addPath(piece.path.translated(result.advance, 0));
        result.advance += piece.advance;
    }
    return result;
}
