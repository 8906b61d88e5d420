// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QFormLayout;
class QLineEdit;

namespace tavrix::ui {

/// A caption, a prompt line and one edit field of at most 255 characters holding a default
/// text, all of it selected; OK (the default button) and Cancel.
class InputBox : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxLength = 255;

    InputBox(const QString& caption, const QString& prompt, const QString& defaultText, QWidget* parent = nullptr);

    /// The edited text once accepted; the default text, unchanged, otherwise.
    QString answer() const;

    QLineEdit* edit() const { return m_edit; }

    /// One more field under the first, with its own label; the caller reads it once accepted.
    QLineEdit* addField(const QString& label, const QString& text, const QString& objectName);

private:
    QLineEdit* m_edit;
    QString m_default;
    QFormLayout* m_more = nullptr;
};

} // namespace tavrix::ui
