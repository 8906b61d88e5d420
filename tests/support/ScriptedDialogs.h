// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suite/Dialogs.h"

#include <QList>
#include <QString>
#include <deque>

namespace tavrix::test {

/// Stands in for the modal boxes: records every box shown and answers from a script, so that
/// window logic runs without modal loops. Installs itself for its lifetime.
class ScriptedDialogs : public ui::Dialogs
{
public:
    struct Shown
    {
        enum class Type { Message, Input, Error } type;
        QString title;  // the kind's title, the input box caption or the error box title
        QString text;   // the message, or the input box prompt
        QString defaultText;
        ui::MessageKind kind = ui::MessageKind::Information;
        ui::MessageButtons buttons = ui::MessageButtons::Ok;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    /// The next message box gets this answer (else OK, or Yes for Yes/No boxes).
    void answer(ui::Answer answer) { m_answers.push_back(answer); }
    /// The next input box returns this text (else its default, as Cancel would).
    void type(const QString& text) { m_inputs.push_back(text); }

    const QList<Shown>& shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

    ui::Answer message(QWidget* parent, ui::MessageKind kind, const QString& text,
                       ui::MessageButtons buttons) override;
    QString inputBox(QWidget* parent, const QString& caption, const QString& prompt,
                     const QString& defaultText) override;
    void errorBox(QWidget* parent, const QString& title, const QString& text) override;

private:
    std::deque<ui::Answer> m_answers;
    std::deque<QString> m_inputs;
    QList<Shown> m_shown;
};

} // namespace tavrix::test
