#include "presentation/sound/VRSMidiPlayer.h"

#include "core/behaviour/VRSActionCodes.h"
#include "core/tree/VRSObject.h"
#include "presentation/sound/VRSChannelNotices.h"
#include "presentation/sound/VRSMci.h"
#include "presentation/sound/VRSNoticeWindow.h"
#include "presentation/sound/VRSPlayLength.h"

VRSMidiPlayer::VRSMidiPlayer(VRSChannelNotices& notices) : notices(notices) {
    constexpr WNDPROC procedure = VRSNoticeWindow::Procedure<VRSMidiPlayer, MM_MCINOTIFY, &VRSMidiPlayer::PlayEnded>;
    if (VRSMci::Get().CountMidiOutputs() > 0)
        window = VRSNoticeWindow::Make(WindowClass, procedure, sizeof(LONG), this);
}

VRSMidiPlayer::~VRSMidiPlayer() {
    VRSNoticeWindow::Destroy(window);
    Close();
}

// An idle device open before is closed as well as a playing one: it would
// stay open for good once its id is forgotten.
bool VRSMidiPlayer::Open(const KTString& newPath) {
    path = newPath;
    Close();
    MCI_OPEN_PARMSA open{};
    open.lpstrDeviceType = "sequencer";
    open.lpstrElementName = path.CStr();
    if (VRSMci::Get().SendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, &open) != 0)
        return false;
    device = open.wDeviceID;
    MCI_SET_PARMS milliseconds{};
    milliseconds.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    DWORD_PTR port = 0, fileLength = 0;
    // The port is refused while another program holds the MIDI output.
    if (VRSMci::Get().SendCommand(device, MCI_SET, MCI_SET_TIME_FORMAT, &milliseconds) != 0 ||
        !VRSMci::AskStatus(device, MCI_SEQ_STATUS_PORT, 0, port) ||
        !VRSMci::AskStatus(device, MCI_STATUS_LENGTH, 1, fileLength)) {
        Close();
        return false;
    }
    length = VRSPlayLength(int64_t(fileLength), 0);
    duration = length;
    return true;
}

// The notice goes out once MCI has taken the play: a play it refuses never
// started.
bool VRSMidiPlayer::Play(int32_t loops, uint32_t newFrom, uint32_t newTo) {
    loopsLeft = 0;
    Stop();
    loopsLeft = loops;
    from = newFrom;
    to = newTo;
    if (!device || SendPlay(from != 0) != 0) {
        Close();
        return false;
    }
    playing = true;
    notices.NotifyChannel(VRSActionCode::MidiStarted);
    const int64_t once = to != ToTheEnd ? int64_t(to) - from : int64_t(length) - from;
    duration = VRSPlayLength(once, loops);
    return true;
}

// `always`: the start is given even when it is 0, as for a repetition,
// which starts where the last play ended.
MCIERROR VRSMidiPlayer::SendPlay(bool always) {
    MCI_PLAY_PARMS play{};
    play.dwCallback = DWORD_PTR(window);
    play.dwFrom = from;
    play.dwTo = to;
    const DWORD_PTR flags = MCI_NOTIFY | (always ? MCI_FROM : 0) | (to != ToTheEnd ? MCI_TO : 0);
    return VRSMci::Get().SendCommand(device, MCI_PLAY, flags, &play);
}

// A device that cannot be stopped is closed, which ends its play too.
void VRSMidiPlayer::Stop() {
    if (!playing)
        return;
    MCI_GENERIC_PARMS stop{};
    if (VRSMci::Get().SendCommand(device, MCI_STOP, MCI_WAIT, &stop) != 0)
        CloseDevice();
    EndPlay();
}

// The notice of the play just ended, waiting now, is handled at once, while
// the play is known to be over.
void VRSMidiPlayer::EndPlay() {
    playing = false;
    notices.NotifyChannel(VRSActionCode::MidiEnded);
    VRSNoticeWindow::Dispatch(window, 0, 0);
}

void VRSMidiPlayer::Close() {
    playing = false;
    CloseDevice();
}

void VRSMidiPlayer::CloseDevice() {
    if (!device)
        return;
    VRSMci::CloseDevice(device);
    device = 0;
}

void VRSMidiPlayer::PlayEnded(WPARAM status, LPARAM endedDevice) {
    if (status != MCI_NOTIFY_SUCCESSFUL || !device || MCIDEVICEID(endedDevice) != device)
        return;
    if (!playing || (loopsLeft != Endless && loopsLeft <= 0)) {
        Stop();
        return;
    }
    if (SendPlay(true) != 0) {
        CloseDevice();
        EndPlay();
        return;
    }
    if (loopsLeft != Endless)
        --loopsLeft;
}

int32_t VRSMidiPlayer::PlayFor(VRSObject& object, int32_t loops, uint32_t newFrom, uint32_t newTo) {
    KTString file;
    if (!object.GetResourceFilePath(file) || !Open(file) || !Play(loops, newFrom, newTo))
        return NotStarted;
    return duration;
}

void VRSMidiPlayer::StopAndClose() {
    Stop();
    Close();
}
