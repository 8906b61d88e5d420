// SPDX-License-Identifier: GPL-3.0-or-later
#include "CallSignPrompt.h"

#include "core/CallSign.h"
#include "core/TextCase.h"

namespace tavrix::callsignprompt {

namespace {

// Asks for the call sign and its designators through the suite's dialogs, and hands back a checked
// entry without storing it. Both ways in, the first run and a later change, take one entry and
// pass it to untilValid(), which shows the box again until valid() accepts it or the operator
// cancels. Only after that is the call put in upper case, so the boxes and the confirming question
// show it as typed. An empty optional tells the caller that there is nothing to store.
constexpr auto kWelcome =
    "Welcome to Tavrix.\n\nTavrix identifies your station on the air with your call sign, so it needs "
    "your call sign first. Press OK to enter it in the next box, or Cancel to exit.";
constexpr auto kPrompt = "Please Enter Your Callsign";

QString prompt()
{
    return QString::fromUtf8(kPrompt);
}

/// The entry with its designators as they are stored, the call as typed; nothing when the call
/// or a designator is not valid.
std::optional<Entry> valid(const Entry& entry)
{
    const auto prefix = enteredDesignator(entry.prefix.toStdString(), DesignatorPlace::Prefix);
    const auto suffix = enteredDesignator(entry.suffix.toStdString(), DesignatorPlace::Suffix);
    // All three parts must pass: one bad designator refuses the whole entry, even with a good
    // call. A designator counts as refused when its optional is empty, not when its text is.
    if (!checkCall(entry.call.toStdString()) || !prefix || !suffix)
        return std::nullopt;
    return Entry{entry.call, QString::fromStdString(*prefix), QString::fromStdString(*suffix)};
}

/// Asks again until the entry is valid; nothing once the operator cancels.
std::optional<Entry> untilValid(QWidget* parent, Entry entry)
{
    std::optional<Entry> checked;
    // An entry that is valid from the start returns with no box shown. Otherwise the box opens
    // with the refused entry, so the operator corrects it instead of typing it anew.
    while (!(checked = valid(entry))) {
        const auto again = ui::dialogs().callSignBox(parent, QStringLiteral("Callsign Not Valid."), prompt(), entry);
        if (!again)
            return std::nullopt;
        entry = *again;
    }
    return checked;
}

// Changes the call only: the designators already have their stored form from valid().
Entry inUpperCase(Entry entry)
{
    entry.call = QString::fromStdString(toUpperAscii(entry.call.toStdString()));
    return entry;
}

} // namespace

std::optional<Entry> askFirst()
{
    ui::Dialogs& boxes = ui::dialogs();
    if (boxes.message(nullptr, ui::MessageKind::Information, QString::fromUtf8(kWelcome),
                      ui::MessageButtons::OkCancel) != ui::Answer::Ok)
        return std::nullopt;
    const auto entry = boxes.callSignBox(nullptr, QStringLiteral("Callsign Input Box"), prompt(), {});
    if (!entry)
        return std::nullopt;
    // Only the first box treats an empty call as giving up. In the boxes of untilValid() it is
    // checked like other text.
    if (entry->call.isEmpty()) {
        boxes.message(nullptr, ui::MessageKind::Warning,
                      QStringLiteral("No Callsign Entered Tavrix Will Now Exit."), ui::MessageButtons::Ok);
        return std::nullopt;
    }
    const auto checked = untilValid(nullptr, *entry);
    if (!checked)
        return std::nullopt;
    return inUpperCase(*checked);
}

std::optional<Entry> askChange(QWidget* parent, const Entry& stored, const QString& shown)
{
    ui::Dialogs& boxes = ui::dialogs();
    // Cancel here does not return at once: it goes on with the stored entry, which ends quietly
    // below when it matches what the window shows.
    Entry entry = boxes.callSignBox(parent, QStringLiteral("Callsign Input Box"), prompt(), stored).value_or(stored);
    // A blank call means "keep the call", so the designators can be changed alone.
    if (entry.call.isEmpty())
        entry.call = stored.call;
    const auto checked = untilValid(parent, entry);
    if (!checked)
        return std::nullopt;
    // The call as typed, letter case included, with its designators: as the window would show it.
    const QString whole = checked->prefix + checked->call + checked->suffix;
    // The comparison minds letter case: with K1ABC shown, typing k1abc still brings up the
    // question, though the result is K1ABC again.
    if (whole == shown)
        return std::nullopt;
    const QString question =
        QStringLiteral("Do You Want To Save ") + whole + QStringLiteral("\r\nAs the Registered Callsign?");
    if (boxes.message(parent, ui::MessageKind::Confirm, question, ui::MessageButtons::YesNo) !=
        ui::Answer::Yes)
        return std::nullopt;
    return inUpperCase(*checked);
}

} // namespace tavrix::callsignprompt
