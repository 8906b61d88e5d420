// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActivatedWindow.h"
#include "core/ToolProfile.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrix::ui {

/// The main window of a tool: a fixed-size window with one raised panel, the tool frame run
/// at its creation and its close, and an activation event.
class ToolWindow : public ActivatedWindow<QWidget>
{
    Q_OBJECT

public:
    /// The start-up of the tool frame; false when the tool is to end at once.
    bool startUp();

    QFrame* panel = nullptr;

protected:
    ToolWindow(const ToolProfile& profile, const QString& caption, QSize clientSize, QSize panelSize);

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Controls on the panel, at the given place and size, with their object names.
    QLabel* addLabel(const char* name, const QString& text, QRect geometry);
    QLineEdit* addEdit(const char* name, const QString& text, QRect geometry);
    QPushButton* addButton(const char* name, const QString& caption, QRect geometry);

    /// The tools' window font: MS Sans Serif (or its stand-in), 11 pixels high.
    static QFont windowFont();

private:
    const ToolProfile& m_profile;
    bool m_shown = false;
};

} // namespace tavrix::ui
