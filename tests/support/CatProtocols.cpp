// SPDX-License-Identifier: GPL-3.0-or-later
// The CAT protocols of the fake serial rigs, as hamlib 4.5's backends for these models speak them:
// what each sends when it opens the rig, keys it, reads its PTT and its squelch, and the answers
// it takes.
#include "CatProtocol.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <utility>

namespace tavrix::test {

namespace {

/// Kenwood and Yaesu: commands of two letters and their parameters, each ended by ";". A read
/// is answered with the same letters and the value; a setting is not answered at all.
class TextCat : public CatProtocol
{
public:
    std::optional<CatFrame> next(std::string& input) const override
    {
        const std::size_t end = input.find(';');
        if (end == std::string::npos)
            return std::nullopt;
        CatFrame frame;
        frame.bytes = input.substr(0, end + 1);
        input.erase(0, end + 1);
        // Line noise, or the end of a command cut short, before the letters.
        while (frame.bytes.size() > 1 && !std::isupper(static_cast<unsigned char>(frame.bytes.front())))
            frame.bytes.erase(0, 1);
        frame.kind = kindOf(command(frame), frame.keys);
        return frame;
    }
    std::string answer(const CatFrame& frame, const CatRigState& state) const override
    {
        if (frame.kind)
            return answerTo(*frame.kind, state);
        const std::string text = command(frame);
        if (const auto known = m_reads.find(text); known != m_reads.end())
            return known->second;
        // A setting of something it can read, such as "AI0;": taken without a word.
        for (const auto& [read, value] : m_reads) {
            if (text.size() > 2 && text.compare(0, 2, read, 0, 2) == 0)
                return {};
        }
        return refusal(frame);
    }
    std::string refusal(const CatFrame&) const override { return "?;"; }
    std::string show(const std::string& bytes) const override { return bytes; }

protected:
    /// The reads besides the counted kinds that hamlib makes when it opens the rig, each with
    /// its fixed answer.
    explicit TextCat(std::map<std::string, std::string> reads) : m_reads(std::move(reads)) {}

    static std::string command(const CatFrame& frame)
    {
        return frame.bytes.substr(0, frame.bytes.size() - 1);
    }
    virtual std::optional<CatCommand> kindOf(const std::string& command, bool& keys) const = 0;
    virtual std::string answerTo(CatCommand kind, const CatRigState& state) const = 0;

private:
    std::map<std::string, std::string> m_reads;
};

class KenwoodCat final : public TextCat
{
public:
    // On 14.074 MHz, USB (mode 2), VFO A, no split, no RIT, transceive (AI) off.
    KenwoodCat()
        : TextCat({{"PS", "PS1;"},
                   {"AI", "AI0;"},
                   {"FA", "FA00014074000;"},
                   {"FB", "FB00014074000;"},
                   {"MD", "MD2;"}})
    {
    }

private:
    std::optional<CatCommand> kindOf(const std::string& command, bool& keys) const override
    {
        if (command == "ID")
            return CatCommand::Identify;
        // "TX;" transmits what the microphone gives, "TX1;" the data input's sound.
        if (command == "TX" || command == "TX0" || command == "TX1" || command == "TX2") {
            keys = true;
            return CatCommand::PttSet;
        }
        if (command == "RX") {
            keys = false;
            return CatCommand::PttSet;
        }
        // The status carries the PTT with the frequency and the mode, and is how hamlib reads it.
        if (command == "IF")
            return CatCommand::PttRead;
        if (command == "BY")
            return CatCommand::SquelchRead;
        return std::nullopt;
    }
    std::string answerTo(CatCommand kind, const CatRigState& state) const override
    {
        switch (kind) {
        case CatCommand::Identify:
            return "ID024;";
        case CatCommand::PttSet:
            return {};
        case CatCommand::PttRead:
            // Frequency (11), step (5), RIT offset (5), RIT, XIT, bank, channel (2), TX/RX, mode,
            // VFO, scan, split, tone, tone number (2), shift: 37 characters after "IF".
            return std::string("IF00014074000") + "00000" + "+0000" + "000" + "00" +
                   (state.keyed ? "1" : "0") + "2" + "0000" + "00" + "0;";
        case CatCommand::SquelchRead:
            return state.squelchOpen ? "BY1;" : "BY0;";
        }
        return {};
    }
};

class YaesuCat final : public TextCat
{
public:
    YaesuCat()
        : TextCat({{"AI", "AI0;"},
                   {"VS", "VS0;"},
                   {"IF", "IF001014074000+000000200000;"},
                   {"FA", "FA014074000;"},
                   {"FB", "FB014074000;"},
                   {"ST", "ST0;"},
                   {"MD0", "MD02;"},
                   {"SH0", "SH0013;"}})
    {
    }

private:
    std::optional<CatCommand> kindOf(const std::string& command, bool& keys) const override
    {
        if (command == "ID")
            return CatCommand::Identify;
        if (command == "TX1" || command == "TX2" || command == "TX0") {
            keys = command != "TX0";
            return CatCommand::PttSet;
        }
        if (command == "TX")
            return CatCommand::PttRead;
        // hamlib's backend asks this model for no squelch.
        return std::nullopt;
    }
    std::string answerTo(CatCommand kind, const CatRigState& state) const override
    {
        switch (kind) {
        case CatCommand::Identify:
            return "ID0681;";
        case CatCommand::PttSet:
            return {};
        case CatCommand::PttRead:
            return state.keyed ? "TX1;" : "TX0;";
        case CatCommand::SquelchRead:
            break;
        }
        return {};
    }
};

/// Icom's CI-V: FEh FEh, the address it is for, the address it is from, a command, perhaps a
/// sub-command and data, FDh. The rig answers to the address the frame came from: FBh for a
/// setting taken, FAh (NG) for one refused, or the command with the value read.
class IcomCiv final : public CatProtocol
{
public:
    std::optional<CatFrame> next(std::string& input) const override
    {
        const std::size_t start = input.find("\xFE\xFE");
        if (start == std::string::npos) {
            // Keep a lone FEh that may begin the next frame.
            input.erase(0, !input.empty() && byte(input.back()) == 0xFE ? input.size() - 1 : input.size());
            return std::nullopt;
        }
        const std::size_t end = input.find('\xFD', start);
        if (end == std::string::npos) {
            input.erase(0, start);
            return std::nullopt;
        }
        CatFrame frame;
        frame.bytes = input.substr(start, end + 1 - start);
        input.erase(0, end + 1);
        const std::string& f = frame.bytes;
        frame.forUs = f.size() >= 6 && (byte(f[2]) == kAddress || byte(f[2]) == 0x00);
        if (!frame.forUs)
            return frame;
        const std::string body = f.substr(4, f.size() - 5); // the command and what follows it
        if (body == "\x03" || body == std::string("\x19\x00", 2)) {
            frame.kind = CatCommand::Identify;
        } else if (body.size() == 3 && body.compare(0, 2, std::string("\x1C\x00", 2)) == 0) {
            frame.kind = CatCommand::PttSet;
            frame.keys = body[2] != 0;
        } else if (body == std::string("\x1C\x00", 2)) {
            frame.kind = CatCommand::PttRead;
        } else if (body == "\x15\x01") {
            frame.kind = CatCommand::SquelchRead;
        }
        return frame;
    }
    std::string echo(const CatFrame& frame) const override { return frame.bytes; }
    std::string answer(const CatFrame& frame, const CatRigState& state) const override
    {
        if (!frame.forUs)
            return {};
        const std::string body = frame.bytes.substr(4, frame.bytes.size() - 5);
        if (frame.kind) {
            switch (*frame.kind) {
            case CatCommand::Identify:
                return reply(frame, body[0] == '\x03' ? "\x03" + frequency() : body + char(kAddress));
            case CatCommand::PttSet:
                return reply(frame, "\xFB");
            case CatCommand::PttRead:
                return reply(frame, body + char(state.keyed ? 1 : 0));
            case CatCommand::SquelchRead:
                return reply(frame, body + char(state.squelchOpen ? 1 : 0));
            }
        }
        // What hamlib asks when it opens the rig: both VFOs' frequency (25h 00h and 01h), which it
        // also sets to see whether the rig takes 25h; choosing a VFO (07h); split (0Fh); each
        // VFO's mode (26h).
        const char command = body[0];
        if (command == '\x25' && body.size() == 2)
            return reply(frame, body + frequency());
        if ((command == '\x25' && body.size() == 7) || command == '\x05' || command == '\x07')
            return reply(frame, "\xFB");
        if (body == "\x0F")
            return reply(frame, std::string("\x0F\x00", 2));
        if (command == '\x26' && body.size() == 2)
            return reply(frame, body + std::string("\x01\x00\x01", 3)); // USB, no data mode, filter 1
        return refusal(frame);
    }
    std::string refusal(const CatFrame& frame) const override { return reply(frame, "\xFA"); }
    std::string show(const std::string& bytes) const override
    {
        std::string text;
        for (const char c : bytes) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", byte(c));
            text += (text.empty() ? "" : " ") + std::string(hex);
        }
        return text;
    }

private:
    static constexpr unsigned kAddress = 0xA4; // the IC-705's own, as shipped

    static unsigned byte(char c) { return static_cast<unsigned char>(c); }
    /// 14.074000 MHz, in BCD from the lowest digits up.
    static std::string frequency() { return std::string("\x00\x40\x07\x14\x00", 5); }
    static std::string reply(const CatFrame& to, const std::string& body)
    {
        return std::string("\xFE\xFE") + to.bytes[3] + char(kAddress) + body + "\xFD";
    }
};

} // namespace

std::unique_ptr<CatProtocol> makeCatProtocol(CatRigModel model)
{
    switch (model) {
    case CatRigModel::KenwoodTs890s:
        return std::make_unique<KenwoodCat>();
    case CatRigModel::IcomIc705:
        return std::make_unique<IcomCiv>();
    case CatRigModel::YaesuFtdx101d:
        return std::make_unique<YaesuCat>();
    }
    return nullptr;
}

const char* catRigName(CatRigModel model)
{
    switch (model) {
    case CatRigModel::KenwoodTs890s:
        return "TS-890S";
    case CatRigModel::IcomIc705:
        return "IC-705";
    case CatRigModel::YaesuFtdx101d:
        return "FTDX-101D";
    }
    return "?";
}

const char* catCommandName(CatCommand kind)
{
    switch (kind) {
    case CatCommand::Identify:
        return "identify";
    case CatCommand::PttSet:
        return "PTT set";
    case CatCommand::PttRead:
        return "PTT read";
    case CatCommand::SquelchRead:
        return "squelch read";
    }
    return "?";
}

} // namespace tavrix::test
