// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suite/ActivatedWindow.h"

#include <QDialog>
#include <QPoint>

#include <optional>

namespace tavrix::quellor {

/// A modal window of the calculator that is centred at its first showing and comes back where
/// it was when last closed. Escape does not close it: the operator closes it with its own
/// button or its close box.
class PlacedDialog : public ui::ActivatedWindow<QDialog>
{
    Q_OBJECT

public:
    enum class FirstPlace { CentreOfScreen, CentreOfOwner };

    void setVisible(bool visible) override;

protected:
    /// `titleButtons`: the title-bar buttons beyond the title itself (none, or the close box).
    PlacedDialog(QWidget* owner, FirstPlace firstPlace, Qt::WindowFlags titleButtons);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPoint firstPlace() const;

    FirstPlace m_firstPlace;
    std::optional<QPoint> m_lastPlace;
};

/// The title-bar buttons of a window closed with its close box only.
inline constexpr Qt::WindowFlags kCloseBoxOnly = Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace tavrix::quellor
