// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolWindow.h"

#include "ErrorBox.h"
#include "Fonts.h"
#include "ToolFrame.h"
#include "X11Windows.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavrix::ui {

ToolWindow::ToolWindow(const ToolProfile& profile, const QString& caption, QSize clientSize, QSize panelSize)
    : ActivatedWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_profile(profile)
{
    setObjectName(QStringLiteral("toolWindow"));
    setWindowTitle(caption);
    setFixedSize(clientSize);
    setFont(windowFont());
    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(QRect(QPoint(0, 0), panelSize));
}

QFont ToolWindow::windowFont()
{
    return pixelFont(QStringLiteral("MS Sans Serif"), 11);
}

bool ToolWindow::startUp()
{
    bool keepRunning = false;
    guarded(this, [&] { keepRunning = ToolFrame::startUp(this, m_profile); });
    return keepRunning;
}

void ToolWindow::closeEvent(QCloseEvent* event)
{
    // A position that cannot be stored is reported; the tool closes all the same.
    guarded(this, [this] { ToolFrame::shutDown(this, m_profile); });
    event->accept();
}

void ToolWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first showing counts as an activation even where no window manager activates the
    // window: the result reads its "?" and the focus is in place from the start.
    if (!m_shown) {
        m_shown = true;
        // Named once the window exists, just before it is mapped. Creating the native window any
        // earlier (before the frame placed it) would make the stored position the client's
        // rather than the frame's, and the window would creep up by its title bar at every start.
        setWindowClass(this, m_profile.windowClass);
        runActivated();
    }
}

void ToolWindow::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the focused button, else the window's default button, as in a dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (!button) {
            for (QPushButton* candidate : findChildren<QPushButton*>())
                if (candidate->isDefault())
                    button = candidate;
        }
        if (button && button->isEnabled()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

QLabel* ToolWindow::addLabel(const char* name, const QString& text, QRect geometry)
{
    auto* label = new QLabel(text, panel);
    label->setObjectName(QString::fromLatin1(name));
    if (geometry.width() > 0)
        label->setGeometry(geometry);
    else {
        label->move(geometry.topLeft());
        label->adjustSize(); // sized to its text
    }
    return label;
}

QLineEdit* ToolWindow::addEdit(const char* name, const QString& text, QRect geometry)
{
    auto* edit = new QLineEdit(text, panel);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    return edit;
}

QPushButton* ToolWindow::addButton(const char* name, const QString& caption, QRect geometry)
{
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace tavrix::ui
