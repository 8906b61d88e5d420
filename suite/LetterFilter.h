// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QLineEdit;

namespace tavrix::ui {

/// The calculators' key rule for edit boxes: typed ASCII letters are dropped; digits, signs,
/// separators, blanks and control keys (Backspace, clipboard shortcuts) pass, and pasted text
/// is not filtered, so an exponent can be pasted but not typed.
class LetterFilter : public QObject
{
    Q_OBJECT

public:
    explicit LetterFilter(QObject* parent = nullptr);

    /// Filters the keys typed into `edit`; the filter lives as long as the edit.
    static void install(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tavrix::ui
