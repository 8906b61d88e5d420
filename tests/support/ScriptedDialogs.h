// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suite/Dialogs.h"

#include <QList>
#include <QString>
#include <deque>
#include <vector>

namespace tavrix::test {

/// Stands in for the modal boxes: records every box shown and answers from a script, so that
/// window logic runs without modal loops. Installs itself for its lifetime.
class ScriptedDialogs : public ui::Dialogs
{
public:
    struct Shown
    {
        enum class Type { Message, Input, Error, SaveFile, Font } type;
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
    /// The next input box returns this text as on OK.
    void type(const QString& text) { m_inputs.push_back(text); }
    /// The next input box is cancelled (as is any input box without a scripted text).
    void cancelInput() { m_inputs.push_back(std::nullopt); }
    /// The next call-sign box that is not cancelled returns these designators (else those it
    /// opened with).
    void typeDesignators(const QString& prefix, const QString& suffix) { m_designators.push_back({prefix, suffix}); }
    /// The next save dialog returns this path; an empty one means Cancel (the default).
    void choosePath(const QString& path) { m_paths.push_back(path); }
    /// The next font dialog: each choice in `applied` is applied in turn, then `final` is the
    /// OK answer (nothing: Cancel, the default).
    void chooseFont(std::vector<FontChoice> applied, std::optional<FontChoice> final)
    {
        m_fonts.push_back({std::move(applied), std::move(final)});
    }

    const QList<Shown>& shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

    ui::Answer message(QWidget* parent, ui::MessageKind kind, const QString& text,
                       ui::MessageButtons buttons) override;
    std::optional<QString> inputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                    const QString& defaultText) override;
    std::optional<CallSignEntry> callSignBox(QWidget* parent, const QString& caption, const QString& prompt,
                                             const CallSignEntry& defaults) override;
    void errorBox(QWidget* parent, const QString& title, const QString& text) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& filter, const QString& initialPath) override;
    std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial,
                                         const std::function<void(const FontChoice&)>& apply) override;

    /// The initial choice the last font dialog opened with.
    std::optional<FontChoice> lastFontShown;
    /// What the last call-sign box opened with.
    std::optional<CallSignEntry> lastCallSignShown;

private:
    struct FontScript
    {
        std::vector<FontChoice> applied;
        std::optional<FontChoice> final;
    };
    std::deque<QString> m_paths;
    std::deque<FontScript> m_fonts;
    std::deque<ui::Answer> m_answers;
    std::deque<std::optional<QString>> m_inputs;
    std::deque<std::pair<QString, QString>> m_designators;
    QList<Shown> m_shown;
};

} // namespace tavrix::test
