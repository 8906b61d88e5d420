// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace tavrix::ui {

/// The kind of a message box: its title ("Information", "Warning", "Error", "Confirm") and icon.
enum class MessageKind { Information, Warning, Error, Confirm };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class Answer { Ok, Cancel, Yes, No };

/// The modal boxes the programs ask the operator with. Windows reach them through dialogs(),
/// so that tests put scripted answers in place of modal loops.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    /// A message box titled by its kind; returns the button pressed.
    virtual Answer message(QWidget* parent, MessageKind kind, const QString& text, MessageButtons buttons) = 0;

    /// The input box: the edited text on OK, nothing on Cancel.
    virtual std::optional<QString> inputBox(QWidget* parent, const QString& caption, const QString& prompt,
                             const QString& defaultText) = 0;

    /// The default error box: `title` is the application title, `text` the finished message.
    virtual void errorBox(QWidget* parent, const QString& title, const QString& text) = 0;

    /// The file-save dialog with one filter ("Wav Files (*.wav)"), opening at `initialPath`;
    /// the chosen path, or nothing when cancelled.
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& filter, const QString& initialPath) = 0;

    /// A call sign with the designators sent with it, as the call-sign box edits them.
    struct CallSignEntry
    {
        QString call;
        QString prefix; ///< a visited country's prefix, such as "DL/"; may be empty
        QString suffix; ///< such as "/P"; may be empty
        bool operator==(const CallSignEntry&) const = default;
    };
    /// The input box for a call sign: its field, and under it two optional designators sent with
    /// the call. The edited entry on OK, nothing on Cancel.
    virtual std::optional<CallSignEntry> callSignBox(QWidget* parent, const QString& caption, const QString& prompt,
                                                     const CallSignEntry& defaults) = 0;

    /// A font with its colour, as the font dialog edits them.
    struct FontChoice
    {
        QFont font;
        QColor color;
    };
    /// The font dialog with its effects (strike-out, underline, colour) and an Apply button
    /// that hands the current choice to `apply`; the choice on OK, nothing on Cancel.
    virtual std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial,
                                                 const std::function<void(const FontChoice&)>& apply) = 0;
};

/// The real boxes, on screen.
class QtDialogs : public Dialogs
{
public:
    Answer message(QWidget* parent, MessageKind kind, const QString& text, MessageButtons buttons) override;
    std::optional<QString> inputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                    const QString& defaultText) override;
    std::optional<CallSignEntry> callSignBox(QWidget* parent, const QString& caption, const QString& prompt,
                                             const CallSignEntry& defaults) override;
    void errorBox(QWidget* parent, const QString& title, const QString& text) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& filter, const QString& initialPath) override;
    std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial,
                                         const std::function<void(const FontChoice&)>& apply) override;
};

/// The boxes in use: the real ones unless a test has put others in place.
Dialogs& dialogs();

/// Puts `replacement` in place (not owned); nullptr brings back the real boxes.
void setDialogs(Dialogs* replacement);

} // namespace tavrix::ui
