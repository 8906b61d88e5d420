// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedDialogs.h"

#include <tuple>

namespace tavrix::test {

// Plays the user for code that asks through ui::Dialogs: a box is first recorded in m_shown, then
// answered from the front of a queue the test filled beforehand. The queues are separate, so
// scripted order matters only among boxes that share one, and an empty queue gives a default
// answer instead of blocking. The object registers itself with ui::setDialogs and its destructor
// registers null.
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
    // The kind's numeric value indexes the titles, so the table must keep the enum's order.
    m_shown.push_back({Shown::Type::Message, titles[static_cast<int>(kind)], text, {}, kind, buttons});
    if (!m_answers.empty()) {
        const ui::Answer next = m_answers.front();
        m_answers.pop_front();
        return next;
    }
    return buttons == ui::MessageButtons::YesNo ? ui::Answer::Yes : ui::Answer::Ok;
}

std::optional<QString> ScriptedDialogs::inputBox(QWidget*, const QString& caption, const QString& prompt,
                                                 const QString& defaultText)
{
    m_shown.push_back({Shown::Type::Input, caption, prompt, defaultText});
    if (m_inputs.empty())
        return std::nullopt;
    // A scripted cancel is a queued nullopt, so the caller sees the same result as with an empty
    // queue.
    const std::optional<QString> next = m_inputs.front();
    m_inputs.pop_front();
    return next;
}

std::optional<ui::Dialogs::CallSignEntry> ScriptedDialogs::callSignBox(QWidget* parent, const QString& caption,
                                                                       const QString& prompt,
                                                                       const CallSignEntry& defaults)
{
    lastCallSignShown = defaults;
    // The call goes through inputBox, so it uses up the same queue as plain input boxes and is
    // recorded as Type::Input.
    const std::optional<QString> call = inputBox(parent, caption, prompt, defaults.call);
    if (!call)
        return std::nullopt;
    CallSignEntry entry{*call, defaults.prefix, defaults.suffix};
    // Reached only once a call was given: a cancelled box leaves the designators queued for the
    // next one.
    if (!m_designators.empty()) {
        std::tie(entry.prefix, entry.suffix) = m_designators.front();
        m_designators.pop_front();
    }
    return entry;
}

void ScriptedDialogs::errorBox(QWidget*, const QString& title, const QString& text)
{
    m_shown.push_back({Shown::Type::Error, title, text, {}});
}

} // namespace tavrix::test

namespace tavrix::test {

std::optional<QString> ScriptedDialogs::saveFileName(QWidget*, const QString& filter, const QString& initialPath)
{
    m_shown.push_back({Shown::Type::SaveFile, QString(), filter, initialPath});
    QString next;
    if (!m_paths.empty()) {
        next = m_paths.front();
        m_paths.pop_front();
    }
    if (next.isEmpty())
        return std::nullopt;
    return next;
}

std::optional<ScriptedDialogs::FontChoice>
ScriptedDialogs::chooseFont(QWidget*, const FontChoice& initial, const std::function<void(const FontChoice&)>& apply)
{
    m_shown.push_back({Shown::Type::Font, QStringLiteral("Font"), QString(), QString()});
    lastFontShown = initial;
    if (m_fonts.empty())
        return std::nullopt;
    const FontScript script = m_fonts.front();
    m_fonts.pop_front();
    // The choices are applied before the answer is known to the caller, so applied choices with an
    // empty final play a preview followed by Cancel.
    for (const FontChoice& choice : script.applied)
        apply(choice);
    return script.final;
}

} // namespace tavrix::test
