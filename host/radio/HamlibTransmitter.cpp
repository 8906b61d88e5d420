// SPDX-License-Identifier: GPL-3.0-or-later
#include "HamlibTransmitter.h"

#include "GuardedTransmitter.h"
#include "HamlibAccess.h"
#include "SerialLines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <hamlib/rig.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tavrix {

namespace {

// rigerror() in hamlib 4.5 returns its whole debug trace; rigerror2() the short text alone,
// ending in a newline.
std::string hamlibText(const Hamlib& hamlib, int code)
{
    const char* text = hamlib.errorText(code);
    std::string line = text ? text : "";
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    return line.empty() ? "hamlib error " + std::to_string(code) : line;
}

enum class DeviceKind
{
    Serial,
    Hidraw,
};

// The clearer line for a device hamlib would only call an "IO error": missing, or not ours to open.
std::optional<std::string> deviceProblem(const std::string& path, DeviceKind kind)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return (kind == DeviceKind::Serial ? "Serial port " : "Device ") + path + " does not exist";
        return path + ": " + std::strerror(errno);
    }
    if (::access(path.c_str(), R_OK | W_OK) != 0) {
        if (errno == EACCES || errno == EPERM)
            return path + ": permission denied" +
                   (kind == DeviceKind::Serial ? "; the user must be in the dialout group" : "");
        return path + ": " + std::strerror(errno);
    }
    return std::nullopt;
}

const char* pttTypeWord(PttMethod method)
{
    switch (method) {
    case PttMethod::Cat:
        return "RIG";
    case PttMethod::Rts:
        return "RTS";
    case PttMethod::Dtr:
        return "DTR";
    case PttMethod::Cm108:
        return "CM108";
    case PttMethod::Gpio:
        return "GPIO";
    case PttMethod::None:
        break;
    }
    return "None";
}

} // namespace

/// The longest hamlib waits for one answer, and for all the tries at one command: a rig or a
/// rigctld that does not answer is given up within a few seconds, whatever its model's own
/// patience.
constexpr int kLongestAnswerWaitMs = 1000;
constexpr int kLongestCommandWaitMs = 2000;

HamlibTransmitter::HamlibTransmitter(TransmitterSettings settings) : m_settings(std::move(settings)) {}

HamlibTransmitter::~HamlibTransmitter()
{
    if (m_rig && m_keyed)
        hamlib()->setPtt(m_rig, RIG_VFO_CURR, RIG_PTT_OFF);
    close();
}

bool HamlibTransmitter::networked() const
{
    return m_settings.rigModel == RIG_MODEL_NETRIGCTL;
}

bool HamlibTransmitter::keysLine() const
{
    return m_settings.method == PttMethod::Rts || m_settings.method == PttMethod::Dtr;
}

std::string HamlibTransmitter::place() const
{
    const bool line = m_settings.method != PttMethod::Cat;
    if (m_settings.method == PttMethod::Gpio)
        return "GPIO pin " + m_settings.pttPort;
    if (line && !m_settings.pttPort.empty())
        return m_settings.pttPort;
    if (networked())
        return "rigctld at " +
               (m_settings.rigPort.empty() ? std::string("localhost:4532") : m_settings.rigPort);
    return m_settings.rigPort;
}

std::string HamlibTransmitter::failure(const Hamlib& hamlib, int code, int error) const
{
    code = code < 0 ? -code : code;
    if (networked() && error == ECONNREFUSED)
        return place() + ": connection refused";
    if (code == RIG_ETIMEOUT) {
        if (m_settings.method == PttMethod::Cat && !networked())
            return "The rig on " + m_settings.rigPort + " does not answer";
        return place() + " does not answer";
    }
    if (code == RIG_EIO && networked())
        return place() + ": the connection was lost";
    if (code == RIG_EIO && error != 0)
        return place() + ": " + hamlibText(hamlib, code) + " (" + std::strerror(error) + ")";
    return place() + ": " + hamlibText(hamlib, code);
}

std::optional<KeyFault> HamlibTransmitter::key(Clock::duration)
{
    if (!m_settings.keys())
        return std::nullopt; // a rig read only: VOX keys the station
    // Nothing was sent when the connection cannot be made: nothing can have keyed, but for a
    // serial line, which the port's opening raises until it is lowered.
    if (!m_rig) {
        if (auto problem = open())
            return KeyFault{std::move(*problem), std::exchange(m_lineMayBeUp, false)};
    }
    if (auto problem = setPtt(true))
        return KeyFault{std::move(*problem), true};
    return std::nullopt;
}

std::optional<std::string> HamlibTransmitter::unkey()
{
    if (!m_settings.keys())
        return std::nullopt;
    const bool wasOpen = m_rig != nullptr;
    std::optional<std::string> problem = setPtt(false);
    // A transmitter left keyed is the worst outcome: an unkey that failed on a connection that
    // had gone stale (a rigctld drops one now and then) gets one fresh connection at once.
    if (problem && wasOpen && !setPtt(false))
        problem.reset();
    return problem;
}

std::optional<std::string> HamlibTransmitter::unkeyAnew()
{
    if (!m_settings.keys())
        return std::nullopt;
    close();
    // A line is lowered by opening its port and clearing it, which needs nothing of hamlib's.
    if (keysLine())
        return lowerSerialLines(m_settings.pttPort.empty() ? m_settings.rigPort : m_settings.pttPort);
    if (auto problem = setPtt(false))
        return problem;
    ptt_t ptt = RIG_PTT_OFF;
    errno = 0;
    const int code = hamlib()->getPtt(m_rig, RIG_VFO_CURR, &ptt);
    if (code == -RIG_ENAVAIL || code == -RIG_ENIMPL)
        return std::nullopt; // it cannot tell: the unkey that got through is all there is
    if (code != RIG_OK) {
        std::string line = failure(*hamlib(), code, errno);
        close();
        return line;
    }
    if (ptt != RIG_PTT_OFF)
        return place() + ": still transmitting after the unkey";
    return std::nullopt;
}

std::optional<std::string> HamlibTransmitter::setPtt(bool keyed)
{
    if (!m_rig) {
        if (auto problem = open())
            return problem;
    }
    errno = 0;
    const int code = hamlib()->setPtt(m_rig, RIG_VFO_CURR, keyed ? RIG_PTT_ON : RIG_PTT_OFF);
    if (code != RIG_OK) {
        std::string line = failure(*hamlib(), code, errno);
        close();
        return line;
    }
    m_keyed = keyed;
    return std::nullopt;
}

std::optional<std::string> HamlibTransmitter::read(StationReading& reading)
{
    reading = StationReading{};
    if (m_settings.rigModel == 0)
        return "No rig model is chosen";
    // A rig that cannot tell is not asked again: there is nothing to open the connection for.
    if (m_pttUntold && m_dcdUntold)
        return place() + ": the rig cannot tell when it transmits or whether the channel is busy";
    if (!m_rig) {
        if (auto problem = open())
            return problem;
    }
    const Hamlib& library = *hamlib();
    const auto failed = [&](int code) {
        std::string line = failure(library, code, errno);
        close();
        return line;
    };
    const auto cannotTell = [](int code) { return code == -RIG_ENAVAIL || code == -RIG_ENIMPL; };
    // "Cannot tell" is the rig's answer, not a broken connection: the connection stays, and
    // the half is left unknown from now on.
    if (!m_pttUntold) {
        ptt_t ptt = RIG_PTT_OFF;
        errno = 0;
        const int code = library.getPtt(m_rig, RIG_VFO_CURR, &ptt);
        if (cannotTell(code))
            m_pttUntold = true;
        else if (code != RIG_OK)
            return failed(code);
        else
            reading.transmitting = ptt != RIG_PTT_OFF;
    }
    if (!m_dcdUntold) {
        dcd_t dcd = RIG_DCD_OFF;
        errno = 0;
        const int code = library.getDcd(m_rig, RIG_VFO_CURR, &dcd);
        // A rig that does not report its squelch leaves the channel unwatched. A failure keeps
        // the transmission read before it.
        if (cannotTell(code))
            m_dcdUntold = true;
        else if (code != RIG_OK)
            return failed(code);
        else
            reading.channelBusy = dcd == RIG_DCD_ON;
    }
    if (m_pttUntold && m_dcdUntold)
        return place() + ": the rig cannot tell when it transmits or whether the channel is busy";
    if (m_pttUntold)
        return place() + ": the rig cannot tell when it transmits";
    return std::nullopt;
}

std::optional<std::string> HamlibTransmitter::open()
{
    m_lineMayBeUp = false;
    const PttMethod method = m_settings.method;
    const bool catKeying = method == PttMethod::Cat;
    const bool rigBehind = m_settings.rigModel != 0;
    if (method == PttMethod::None && !rigBehind)
        return "No keying method is chosen";
    if (catKeying && !rigBehind)
        return "No rig model is chosen for keying by CAT";
    if (method != PttMethod::None && !catKeying && m_settings.pttPort.empty() &&
        (!rigBehind || method == PttMethod::Gpio))
        return method == PttMethod::Gpio ? std::string("No GPIO pin is set")
                                         : std::string("No port is set for keying by ") + pttTypeWord(method);

    const Hamlib* hamlib = tavrix::hamlib();
    if (!hamlib)
        return hamlibFailure();
    std::optional<HamlibStateLock> state(std::in_place);
    // Model 0: hamlib's dummy rig, which only carries the keying line or pin.
    RIG* rig = hamlib->init(rigBehind ? m_settings.rigModel : RIG_MODEL_DUMMY);
    if (!rig)
        return "hamlib knows no rig model " + std::to_string(m_settings.rigModel) + " (port " +
               (m_settings.rigPort.empty() ? std::string("not set") : m_settings.rigPort) + ")";

    const bool serialRig = rigBehind && rig->caps->port_type == RIG_PORT_SERIAL;
    std::optional<std::string> problem;
    if (serialRig) {
        if (m_settings.rigPort.empty())
            problem = "No port is set for the rig";
        else
            problem = deviceProblem(m_settings.rigPort, DeviceKind::Serial);
    }
    if (!problem && (method == PttMethod::Rts || method == PttMethod::Dtr || method == PttMethod::Cm108) &&
        !m_settings.pttPort.empty())
        problem = deviceProblem(m_settings.pttPort,
                                method == PttMethod::Cm108 ? DeviceKind::Hidraw : DeviceKind::Serial);

    const auto setConf = [&](const char* name, const std::string& value, const char* what) {
        if (problem)
            return;
        const token_t token = hamlib->tokenLookup(rig, name);
        const int code = token == RIG_CONF_END ? -RIG_EINVAL : hamlib->setConf(rig, token, value.c_str());
        if (code != RIG_OK)
            problem = place() + ": " + what + " " + value + " is not accepted (" + hamlibText(*hamlib, code) + ")";
    };
    if (rigBehind && !m_settings.rigPort.empty())
        setConf("rig_pathname", m_settings.rigPort, "the port");
    if (serialRig && m_settings.rigBaud)
        setConf("serial_speed", std::to_string(*m_settings.rigBaud), "the speed");
    // A rig read only, never keyed, is asked whether it transmits by its own command.
    setConf("ptt_type", method == PttMethod::None ? "RIG" : pttTypeWord(method), "keying by");
    if (method != PttMethod::None && !catKeying && !m_settings.pttPort.empty())
        setConf("ptt_pathname", m_settings.pttPort, "the keying port");
    if (rigBehind) {
        const int timeout = rig->state.rigport.timeout > 0
                                ? std::min(rig->state.rigport.timeout, kLongestAnswerWaitMs)
                                : kLongestAnswerWaitMs;
        const int retries = std::clamp<int>(rig->state.rigport.retry, 0, kLongestCommandWaitMs / timeout - 1);
        setConf("timeout", std::to_string(timeout), "the time-out");
        setConf("retry", std::to_string(retries), "the retries");
    }
    state.reset();

    // Opening talks to the rig: no lock is held while it waits.
    if (!problem) {
        errno = 0;
        const int code = hamlib->open(rig);
        if (code != RIG_OK) {
            problem = failure(*hamlib, code, errno);
            m_lineMayBeUp = keysLine();
        }
    }
    if (problem) {
        const HamlibStateLock cleaning;
        hamlib->cleanup(rig);
        return problem;
    }
    // Each look at the station asks the rig itself: hamlib would otherwise answer from what it
    // heard up to half a second before, and a transmission's end would come late.
    hamlib->setCacheTimeout(rig, HAMLIB_CACHE_PTT, 0);
    m_rig = rig;
    m_keyed = false;
    return std::nullopt;
}

void HamlibTransmitter::close()
{
    if (!m_rig)
        return;
    const Hamlib& library = *hamlib();
    library.close(m_rig);
    {
        const HamlibStateLock state;
        library.cleanup(m_rig);
    }
    m_rig = nullptr;
    m_keyed = false;
}

std::unique_ptr<Transmitter> makeTransmitter(const TransmitterSettings& settings, const std::string& guardProgram)
{
    if (!settings.keys() && !settings.readsRig())
        return std::make_unique<NoTransmitter>();
    auto transmitter = std::make_unique<HamlibTransmitter>(settings);
    if (guardProgram.empty() || !settings.keys())
        return transmitter;
    return std::make_unique<GuardedTransmitter>(std::move(transmitter), KeyingGuard(guardProgram, settings));
}

} // namespace tavrix
