// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace tavrix::test {

/// The rigs a SerialCatRig can be, each speaking its maker's CAT protocol as hamlib's backend for
/// that model speaks it; the value is hamlib's model number.
enum class CatRigModel : int
{
    KenwoodTs890s = 2041, ///< Kenwood's text commands: "TX;", "RX;", the status "IF;", busy "BY;"
    IcomIc705 = 3085,     ///< Icom's CI-V frames to address A4h, each echoed as the bus does
    YaesuFtdx101d = 1040, ///< Yaesu's text commands: "TX1;", "TX0;", read back by "TX;"
};

/// The kinds of command a fake rig counts, and answers as a test tells it to.
enum class CatCommand
{
    /// What hamlib asks first at opening to find the rig: "ID;" on the text protocols (which
    /// hamlib's Kenwood backend also sends after each setting, to learn that it was taken), the
    /// operating frequency (03h) on CI-V, whose echo tells hamlib whether the bus echoes.
    Identify,
    PttSet,
    /// The PTT read back: the status "IF;" on a Kenwood, "TX;" on a Yaesu, 1Ch 00h on CI-V.
    PttRead,
    /// The squelch, as hamlib's get_dcd asks it: "BY;" on a Kenwood, 15h 01h on CI-V.
    SquelchRead,
};
constexpr int kCatCommandKinds = 4;

/// What a rig holds that its answers tell.
struct CatRigState
{
    bool keyed = false;
    bool squelchOpen = false;
};

/// One command as the rig received it.
struct CatFrame
{
    std::string bytes; ///< all of it, terminator included
    /// Nothing for the commands answered alike in every test (frequency, mode, ...).
    std::optional<CatCommand> kind;
    bool keys = false; ///< for a PttSet: keyed or unkeyed
    /// On CI-V, a frame to another address: echoed by the bus, not answered.
    bool forUs = true;
};

/// One rig's CAT protocol: cuts what the rig's port receives into commands, tells their kind and
/// words the answers. The few commands besides the counted kinds that hamlib sends when it opens
/// the rig are answered with fixed values; others are refused, as a real rig refuses what it does
/// not know.
class CatProtocol
{
public:
    virtual ~CatProtocol() = default;

    /// Takes the next whole command off the front of `input`, with whatever noise came before
    /// it; nothing while `input` holds none.
    virtual std::optional<CatFrame> next(std::string& input) const = 0;
    /// Sent at once for every frame, before any answer: the echo of a one-wire CI-V bus.
    virtual std::string echo(const CatFrame&) const { return {}; }
    /// The answer to a command the rig carries out, from its state after it; may be empty (a
    /// Kenwood answers no setting).
    virtual std::string answer(const CatFrame& frame, const CatRigState& state) const = 0;
    /// The answer to a command the rig refuses: "?;" on the text protocols, NG (FAh) on CI-V.
    virtual std::string refusal(const CatFrame& frame) const = 0;
    /// Shows a command in a transcript: the text itself, or CI-V's bytes in hex.
    virtual std::string show(const std::string& bytes) const = 0;
};

std::unique_ptr<CatProtocol> makeCatProtocol(CatRigModel model);
/// "TS-890S", "IC-705", "FTDX-101D".
const char* catRigName(CatRigModel model);
const char* catCommandName(CatCommand kind);

} // namespace tavrix::test
