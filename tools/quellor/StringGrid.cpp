// SPDX-License-Identifier: GPL-3.0-or-later
#include "StringGrid.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>

namespace tavrix::quellor {

namespace {

constexpr Qt::ItemFlags kReadOnly = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
constexpr Qt::Alignment kCellAlignment = Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

// The header row and column are the table's own headers, which stay in view when it scrolls;
// their corner shows cell 0, 0.
StringGrid::StringGrid(int columns, int rows, int columnWidth, int rowHeight, QWidget* parent)
    : QTableWidget(rows - 1, columns - 1, parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    QHeaderView* across = horizontalHeader();
    across->setMinimumSectionSize(1);
    across->setDefaultSectionSize(columnWidth);
    across->setSectionResizeMode(QHeaderView::Fixed);
    across->setFixedHeight(rowHeight);
    across->setDefaultAlignment(kCellAlignment);
    across->setSectionsClickable(false);
    across->setHighlightSections(false);
    QHeaderView* down = verticalHeader();
    down->setMinimumSectionSize(1);
    down->setDefaultSectionSize(rowHeight);
    down->setSectionResizeMode(QHeaderView::Fixed);
    down->setFixedWidth(columnWidth);
    down->setDefaultAlignment(kCellAlignment);
    down->setSectionsClickable(false);
    down->setHighlightSections(false);

    for (int column = 1; column < columns; ++column)
        setHorizontalHeaderItem(column - 1, new QTableWidgetItem);
    for (int row = 1; row < rows; ++row)
        setVerticalHeaderItem(row - 1, new QTableWidgetItem);
    for (int row = 1; row < rows; ++row)
        for (int column = 1; column < columns; ++column) {
            auto* item = new QTableWidgetItem;
            item->setFlags(kReadOnly);
            item->setTextAlignment(kCellAlignment);
            setItem(row - 1, column - 1, item);
        }

    m_cornerButton = findChild<QAbstractButton*>();
    if (m_cornerButton)
        m_cornerButton->installEventFilter(this);
}

QString StringGrid::cell(int column, int row) const
{
    if (column == 0 && row == 0)
        return m_corner;
    const QTableWidgetItem* item = row == 0      ? horizontalHeaderItem(column - 1)
                                   : column == 0 ? verticalHeaderItem(row - 1)
                                                 : this->item(row - 1, column - 1);
    return item ? item->text() : QString();
}

void StringGrid::setCell(int column, int row, const QString& text)
{
    if (column == 0 && row == 0) {
        m_corner = text;
        if (m_cornerButton)
            m_cornerButton->update();
        return;
    }
    QTableWidgetItem* item = row == 0      ? horizontalHeaderItem(column - 1)
                             : column == 0 ? verticalHeaderItem(row - 1)
                                           : this->item(row - 1, column - 1);
    if (item && item->text() != text)
        item->setText(text);
}

void StringGrid::keyboardSearch(const QString&)
{
    // Typed text neither edits a cell nor jumps to one.
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_cornerButton && event->type() == QEvent::Paint) {
        paintCorner(m_cornerButton);
        return true;
    }
    return QTableWidget::eventFilter(watched, event);
}

void StringGrid::paintCorner(QAbstractButton* corner)
{
    // Drawn as a section of the header row, with its text. The corner button itself is
    // disabled (a click on it selects nothing), so its look comes from the header.
    QHeaderView* header = horizontalHeader();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = m_corner;
    option.textAlignment = kCellAlignment;
    option.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
    QPainter painter(corner);
    painter.setFont(header->font());
    header->style()->drawControl(QStyle::CE_Header, &option, &painter, header);
}

} // namespace tavrix::quellor
