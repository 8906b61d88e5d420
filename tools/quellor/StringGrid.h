// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableWidget>

class QAbstractButton;

namespace tavrix::quellor {

/// A read-only grid of texts addressed by column and row from 0, whose row 0 and column 0 are
/// fixed header cells: drawn as buttons and kept in view while the rest scrolls. The operator
/// may select a cell or drag over a block of cells; typing changes nothing.
class StringGrid : public QTableWidget
{
    Q_OBJECT

public:
    StringGrid(int columns, int rows, int columnWidth, int rowHeight, QWidget* parent);

    /// The grid's size, header row and column included.
    int columnsWithHeader() const { return columnCount() + 1; }
    int rowsWithHeader() const { return rowCount() + 1; }

    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString& text);

protected:
    void keyboardSearch(const QString& search) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintCorner(QAbstractButton* corner);

    QString m_corner; // the text of cell 0, 0
    QAbstractButton* m_cornerButton = nullptr;
};

} // namespace tavrix::quellor
