#include "tests/support/TestMci.h"

#include <algorithm>

namespace {

std::string Number(DWORD_PTR value) { return std::to_string(value); }

int64_t Frames(DWORD msf) {
    return (int64_t(MCI_MSF_MINUTE(msf)) * 60 + MCI_MSF_SECOND(msf)) * 75 + MCI_MSF_FRAME(msf);
}

DWORD MsfOfFrames(int64_t frames) {
    return MCI_MAKE_MSF(int(frames / 75 / 60), int(frames / 75 % 60), int(frames % 75));
}

std::string Wait(DWORD_PTR flags) { return (flags & MCI_WAIT) ? " wait" : ""; }

} // namespace

MCIERROR TestMci::SendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, void* parameters) {
    if (message == MCI_OPEN)
        return Open(flags, *static_cast<MCI_OPEN_PARMSA*>(parameters));
    const std::string name = Number(device);
    const Device* target = Find(device);
    std::string line;
    switch (message) {
    case MCI_STATUS:
        return Status(name, flags, *static_cast<MCI_STATUS_PARMS*>(parameters));
    case MCI_PLAY:
        return Play(device, flags, *static_cast<MCI_PLAY_PARMS*>(parameters));
    case MCI_SET: {
        const DWORD format = static_cast<MCI_SET_PARMS*>(parameters)->dwTimeFormat;
        const char* named = format == MCI_FORMAT_MILLISECONDS ? " ms" : format == MCI_FORMAT_TMSF ? " tmsf" : " other";
        line = "set " + name + named;
        break;
    }
    case MCI_STOP:
        line = "stop " + name + Wait(flags);
        break;
    case MCI_PAUSE:
        line = "pause " + name + Wait(flags);
        break;
    case MCI_CLOSE:
        line = "close " + name + Wait(flags);
        break;
    case MCI_SEEK:
        line = "seek " + name + " to " + Number(static_cast<MCI_SEEK_PARMS*>(parameters)->dwTo);
        break;
    default:
        line = "command " + Number(message) + " " + name;
        break;
    }
    log.push_back(line);
    if (!target)
        return MCIERR_INVALID_DEVICE_ID;
    if (Fails(line))
        return MCIERR_HARDWARE;
    if (message == MCI_STOP || message == MCI_CLOSE || message == MCI_SEEK)
        Interrupt(device, MCI_NOTIFY_ABORTED);
    if (message == MCI_CLOSE)
        open.erase(std::find_if(open.begin(), open.end(), [&](const Device& d) { return d.id == device; }));
    return 0;
}

MCIERROR TestMci::Open(DWORD_PTR flags, MCI_OPEN_PARMSA& parameters) {
    std::string line = "open ";
    line += (flags & MCI_OPEN_TYPE) && parameters.lpstrDeviceType ? parameters.lpstrDeviceType : "?";
    if ((flags & MCI_OPEN_ELEMENT) && parameters.lpstrElementName)
        line += std::string(" ") + parameters.lpstrElementName;
    log.push_back(line);
    if (Fails(line))
        return MCIERR_DEVICE_OPEN;
    parameters.wDeviceID = lastDevice = nextDevice++;
    open.push_back({lastDevice, parameters.lpstrDeviceType ? parameters.lpstrDeviceType : ""});
    return 0;
}

MCIERROR TestMci::Status(const std::string& name, DWORD_PTR flags, MCI_STATUS_PARMS& parameters) {
    const Device* device = Find(MCIDEVICEID(std::stoul(name)));
    const bool withTrack = flags & MCI_TRACK;
    const DWORD track = parameters.dwTrack;
    std::string line = "status " + name;
    switch (parameters.dwItem) {
    case MCI_SEQ_STATUS_PORT:
        line += " port";
        break;
    case MCI_STATUS_LENGTH:
        line += " length";
        break;
    case MCI_STATUS_NUMBER_OF_TRACKS:
        line += " tracks";
        break;
    case MCI_STATUS_POSITION:
        line += " position";
        break;
    default:
        line += " item " + Number(parameters.dwItem);
        break;
    }
    if (withTrack)
        line += " track " + Number(track);
    log.push_back(line);
    if (!device)
        return MCIERR_INVALID_DEVICE_ID;
    if (Fails(line))
        return MCIERR_HARDWARE;
    const bool cd = device->type == "cdaudio";
    const size_t count = tracks.size();
    switch (parameters.dwItem) {
    case MCI_SEQ_STATUS_PORT:
        parameters.dwReturn = 0;
        return 0;
    case MCI_STATUS_NUMBER_OF_TRACKS:
        parameters.dwReturn = cd ? count : 1;
        return 0;
    case MCI_STATUS_LENGTH:
        if (!cd) {
            parameters.dwReturn = sequenceLength;
            return 0;
        }
        if (!withTrack || track < 1 || track > count)
            return MCIERR_OUTOFRANGE;
        parameters.dwReturn = MsfOfFrames(Frames(track < count ? tracks[track] : discEnd) - Frames(tracks[track - 1]));
        return 0;
    case MCI_STATUS_POSITION:
        if (!cd || !withTrack || track < 1 || track > count + (givesDiscEndAsTrack ? 1 : 0))
            return MCIERR_OUTOFRANGE;
        parameters.dwReturn = track <= count ? tracks[track - 1] : discEnd;
        return 0;
    default:
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
}

MCIERROR TestMci::Play(MCIDEVICEID device, DWORD_PTR flags, const MCI_PLAY_PARMS& parameters) {
    std::string line = "play " + Number(device);
    if (flags & MCI_FROM)
        line += " from " + Number(parameters.dwFrom);
    if (flags & MCI_TO)
        line += " to " + Number(parameters.dwTo);
    if (flags & MCI_NOTIFY)
        line += " notify";
    log.push_back(line);
    if (!Find(device))
        return MCIERR_INVALID_DEVICE_ID;
    if (Fails(line))
        return MCIERR_HARDWARE;
    if (flags & MCI_NOTIFY) {
        Interrupt(device, MCI_NOTIFY_SUPERSEDED);
        lastWindow = HWND(parameters.dwCallback);
        waiting.push_back({device, lastWindow});
    }
    return 0;
}

void TestMci::EndPlay() {
    if (waiting.empty())
        return;
    const WaitingPlay play = waiting.back();
    waiting.pop_back();
    notices.push_back({MCI_NOTIFY_SUCCESSFUL, play.device});
    if (play.window)
        PostMessageA(play.window, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, LPARAM(play.device));
}

void TestMci::SendNotice(WPARAM status, MCIDEVICEID device) {
    notices.push_back({status, device});
    if (lastWindow)
        PostMessageA(lastWindow, MM_MCINOTIFY, status, LPARAM(device));
}

void TestMci::Interrupt(MCIDEVICEID device, WPARAM status) {
    for (auto play = waiting.begin(); play != waiting.end(); ++play) {
        if (play->device != device)
            continue;
        notices.push_back({status, device});
        if (play->window)
            PostMessageA(play->window, MM_MCINOTIFY, status, LPARAM(device));
        waiting.erase(play);
        return;
    }
}

const TestMci::Device* TestMci::Find(MCIDEVICEID device) const {
    for (const Device& d : open)
        if (d.id == device)
            return &d;
    return nullptr;
}

bool TestMci::Fails(const std::string& line) const {
    return std::any_of(failing.begin(), failing.end(),
                       [&](const std::string& prefix) { return line.compare(0, prefix.size(), prefix) == 0; });
}

int32_t TestMci::Count(const std::string& prefix) const {
    return int32_t(std::count_if(log.begin(), log.end(),
                                 [&](const std::string& line) { return line.compare(0, prefix.size(), prefix) == 0; }));
}
