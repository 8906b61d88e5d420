// SPDX-License-Identifier: GPL-3.0-or-later
#include "CallSignPrompt.h"

#include "core/CallSign.h"
#include "core/TextCase.h"
#include "suite/Dialogs.h"

namespace tavrix::callsignprompt {

namespace {

constexpr auto kWelcome =
    "Welcome to Tavrix.\n\nTavrix identifies your station on the air with your call sign, so it needs "
    "your call sign first. Press OK to enter it in the next box, or Cancel to exit.";
constexpr auto kPrompt = "Please Enter Your Callsign";

QString prompt()
{
    return QString::fromUtf8(kPrompt);
}

/// Asks again until the entry is a valid call sign; nothing once the operator cancels.
std::optional<QString> untilValid(QWidget* parent, QString entry)
{
    while (!checkCall(entry.toStdString())) {
        const auto again =
            ui::dialogs().inputBox(parent, QStringLiteral("Callsign Not Valid."), prompt(), entry);
        if (!again)
            return std::nullopt;
        entry = *again;
    }
    return entry;
}

} // namespace

std::optional<std::string> askFirst()
{
    ui::Dialogs& boxes = ui::dialogs();
    if (boxes.message(nullptr, ui::MessageKind::Information, QString::fromUtf8(kWelcome),
                      ui::MessageButtons::OkCancel) != ui::Answer::Ok)
        return std::nullopt;
    const auto entry = boxes.inputBox(nullptr, QStringLiteral("Callsign Input Box"), prompt(), {});
    if (!entry)
        return std::nullopt;
    if (entry->isEmpty()) {
        boxes.message(nullptr, ui::MessageKind::Warning,
                      QStringLiteral("No Callsign Entered Tavrix Will Now Exit."), ui::MessageButtons::Ok);
        return std::nullopt;
    }
    const auto valid = untilValid(nullptr, *entry);
    if (!valid)
        return std::nullopt;
    return toUpperAscii(valid->toStdString());
}

std::optional<std::string> askChange(QWidget* parent, const std::string& stored, const QString& shown)
{
    ui::Dialogs& boxes = ui::dialogs();
    const QString current = QString::fromStdString(stored);
    QString entry =
        boxes.inputBox(parent, QStringLiteral("Callsign Input Box"), prompt(), current).value_or(current);
    if (entry.isEmpty())
        entry = current;
    const auto valid = untilValid(parent, entry);
    if (!valid || *valid == shown)
        return std::nullopt;
    const QString question =
        QStringLiteral("Do You Want To Save ") + *valid + QStringLiteral("\r\nAs the Registered Callsign?");
    if (boxes.message(parent, ui::MessageKind::Confirm, question, ui::MessageButtons::YesNo) !=
        ui::Answer::Yes)
        return std::nullopt;
    return toUpperAscii(valid->toStdString());
}

} // namespace tavrix::callsignprompt
