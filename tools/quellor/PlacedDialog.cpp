// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlacedDialog.h"

#include "suite/ErrorBox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace tavrix::quellor {

PlacedDialog::PlacedDialog(QWidget* owner, FirstPlace firstPlace, Qt::WindowFlags titleButtons)
    : ActivatedWindow(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | titleButtons),
      m_firstPlace(firstPlace)
{
}

void PlacedDialog::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // An explicit place also keeps the toolkit from centring the window anew.
        move(m_lastPlace ? *m_lastPlace : firstPlace());
    } else if (!visible && isVisible()) {
        m_lastPlace = pos();
    }
    QDialog::setVisible(visible);
}

QPoint PlacedDialog::firstPlace() const
{
    QRect area;
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (m_firstPlace == FirstPlace::CentreOfOwner && owner && owner->isVisible()) {
        area = owner->frameGeometry();
    } else {
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen)
            area = screen->geometry();
    }
    return area.center() - QPoint(width() / 2, height() / 2);
}

void PlacedDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Opening counts as an activation even where no window manager activates the window.
    runActivated();
}

void PlacedDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tavrix::quellor
