// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorBox.h"

#include <QEvent>

namespace tavrix::ui {

/// A window (`Base`: QWidget or QDialog) that runs onActivated() each time it becomes the
/// program's active window; what that raises goes to the error box. Windows that must also run
/// it where no window manager activates them call runActivated() from their showEvent.
template <class Base> class ActivatedWindow : public Base
{
public:
    using Base::Base;

protected:
    virtual void onActivated() {}

    void runActivated()
    {
        guarded(this, [this] { onActivated(); });
    }

    void changeEvent(QEvent* event) override
    {
        Base::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && this->isActiveWindow())
            runActivated();
    }
};

} // namespace tavrix::ui
