// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Dialogs.h"

#include <QDialog>

class QComboBox;
class QFontDialog;

namespace tavrix::ui {

/// The font dialog of the call-sign text: face, size, style and the effects strike-out and
/// underline (Qt's own font chooser, embedded), a colour choice, and OK, Cancel and Apply.
/// Apply hands over the current choice without closing.
class FontDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FontDialog(const Dialogs::FontChoice& initial, QWidget* parent = nullptr);

    Dialogs::FontChoice choice() const;

    QFontDialog* fonts() const { return m_fonts; }
    QComboBox* colors() const { return m_colors; }

signals:
    void applied();

private:
    QFontDialog* m_fonts;
    QComboBox* m_colors;
};

} // namespace tavrix::ui
