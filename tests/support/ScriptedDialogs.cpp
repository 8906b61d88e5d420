// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedDialogs.h"

namespace tavrix::test {

ScriptedDialogs::ScriptedDialogs()
{
    ui::setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    ui::setDialogs(nullptr);
}

ui::Answer ScriptedDialogs::message(QWidget*, ui::MessageKind kind, const QString& text, ui::MessageButtons buttons)
{
    static const QString titles[] = {"Information", "Warning", "Error", "Confirm"};
    m_shown.push_back({Shown::Type::Message, titles[static_cast<int>(kind)], text, {}, kind, buttons});
    if (!m_answers.empty()) {
        const ui::Answer next = m_answers.front();
        m_answers.pop_front();
        return next;
    }
    return buttons == ui::MessageButtons::YesNo ? ui::Answer::Yes : ui::Answer::Ok;
}

QString ScriptedDialogs::inputBox(QWidget*, const QString& caption, const QString& prompt, const QString& defaultText)
{
    m_shown.push_back({Shown::Type::Input, caption, prompt, defaultText});
    if (m_inputs.empty())
        return defaultText;
    const QString next = m_inputs.front();
    m_inputs.pop_front();
    return next;
}

void ScriptedDialogs::errorBox(QWidget*, const QString& title, const QString& text)
{
    m_shown.push_back({Shown::Type::Error, title, text, {}});
}

} // namespace tavrix::test
