#include "presentation/sound/VRSCDPlayer.h"

#include "core/behaviour/VRSActionCodes.h"
#include "presentation/sound/VRSChannelNotices.h"
#include "presentation/sound/VRSMci.h"
#include "presentation/sound/VRSNoticeWindow.h"
#include "presentation/sound/VRSPlayLength.h"

namespace {

uint32_t TrackOf(uint32_t tmsf) { return MCI_TMSF_TRACK(tmsf); }

// The minutes, seconds and frames that a TMSF position gives into its track.
int64_t IntoTrack(uint32_t tmsf) {
    return VRSCDPlayer::MsfMilliseconds(MCI_TMSF_MINUTE(tmsf), MCI_TMSF_SECOND(tmsf), MCI_TMSF_FRAME(tmsf));
}

int64_t MsfPosition(DWORD_PTR msf) {
    return VRSCDPlayer::MsfMilliseconds(MCI_MSF_MINUTE(msf), MCI_MSF_SECOND(msf), MCI_MSF_FRAME(msf));
}

// A start of 0 is the start of the first track, for the play, its
// repetitions and its length alike.
uint32_t StartOf(uint32_t from) { return TrackOf(from) == 0 ? (from | 1) : from; }

} // namespace

VRSCDPlayer::VRSCDPlayer(VRSChannelNotices& notices) : notices(notices) {
    constexpr WNDPROC procedure = VRSNoticeWindow::Procedure<VRSCDPlayer, MM_MCINOTIFY, &VRSCDPlayer::PlayEnded>;
    window = VRSNoticeWindow::Make(WindowClass, procedure, sizeof(LONG), this);
}

VRSCDPlayer::~VRSCDPlayer() {
    Stop();
    VRSNoticeWindow::Destroy(window);
}

int64_t VRSCDPlayer::MsfMilliseconds(uint32_t minutes, uint32_t seconds, uint32_t frames) {
    return (int64_t(minutes) * 60 + seconds) * 1000 + int64_t(frames) * 13;
}

// The notice goes out once MCI has taken the play: a play it refuses never
// started.
bool VRSCDPlayer::Play(int32_t loops, uint32_t newFrom, uint32_t newTo) {
    Stop();
    VRSNoticeWindow::Dispatch(window, MM_MCINOTIFY, MM_MCINOTIFY);
    if (!Open())
        return false;
    from = StartOf(newFrom);
    to = newTo;
    loopsLeft = loops;
    DWORD_PTR tracks = 0;
    if (to == ToTheEnd) {
        if (!VRSMci::AskStatus(device, MCI_STATUS_NUMBER_OF_TRACKS, 0, tracks)) {
            CloseDevice();
            return false;
        }
        if (TrackOf(from) < tracks)
            to = MCI_MAKE_TMSF(TrackOf(from) + 1, 0, 0, 0);
    }
    int64_t length = 0;
    if (loops == Endless || RangeLength(length))
        duration = VRSPlayLength(length, loops);
    MCI_SET_PARMS tmsf{};
    tmsf.dwTimeFormat = MCI_FORMAT_TMSF;
    if (VRSMci::Get().SendCommand(device, MCI_SET, MCI_SET_TIME_FORMAT, &tmsf) != 0 || SendPlay() != 0) {
        CloseDevice();
        return false;
    }
    notices.NotifyChannel(VRSActionCode::CDAudioStarted);
    return true;
}

bool VRSCDPlayer::Open() {
    MCI_OPEN_PARMSA open{};
    open.lpstrDeviceType = "cdaudio";
    if (VRSMci::Get().SendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, &open) != 0)
        return false;
    device = open.wDeviceID;
    return true;
}

// In the device's own time format, MSF, as it is just after the open: each
// end is its track's start plus the time it gives into the track. An end
// without a track on the disc is the disc's end, the start of the track
// after the last.
bool VRSCDPlayer::RangeLength(int64_t& length) {
    DWORD_PTR tracks = 0;
    if (!VRSMci::AskStatus(device, MCI_STATUS_NUMBER_OF_TRACKS, 0, tracks))
        return false;
    uint32_t end = to;
    if (end == ToTheEnd || TrackOf(end) > tracks)
        end = MCI_MAKE_TMSF(tracks + 1, 0, 0, 0);
    int64_t fromStart = 0, endStart = 0;
    if (!TrackStart(TrackOf(from), uint32_t(tracks), fromStart) ||
        !TrackStart(TrackOf(end), uint32_t(tracks), endStart))
        return false;
    length = endStart + IntoTrack(end) - (fromStart + IntoTrack(from));
    return true;
}

// A device that gives no start for the track after the last gives the
// disc's end as the last track's start plus its length.
bool VRSCDPlayer::TrackStart(uint32_t track, uint32_t tracks, int64_t& start) {
    DWORD_PTR position = 0, last = 0, lastLength = 0;
    if (VRSMci::AskStatus(device, MCI_STATUS_POSITION, track, position)) {
        start = MsfPosition(position);
        return true;
    }
    if (track != tracks + 1 || !VRSMci::AskStatus(device, MCI_STATUS_POSITION, tracks, last) ||
        !VRSMci::AskStatus(device, MCI_STATUS_LENGTH, tracks, lastLength))
        return false;
    start = MsfPosition(last) + MsfPosition(lastLength);
    return true;
}

// An end on track 99 plays to the end of the disc.
MCIERROR VRSCDPlayer::SendPlay() {
    MCI_PLAY_PARMS play{};
    play.dwCallback = DWORD_PTR(window);
    play.dwFrom = from;
    play.dwTo = to;
    const bool hasEnd = to != ToTheEnd && TrackOf(to) != LastTrack;
    return VRSMci::Get().SendCommand(device, MCI_PLAY, MCI_NOTIFY | MCI_FROM | (hasEnd ? MCI_TO : 0), &play);
}

void VRSCDPlayer::Stop() {
    if (!IsOpen())
        return;
    MCI_GENERIC_PARMS wait{};
    VRSMci::Get().SendCommand(device, MCI_PAUSE, MCI_WAIT, &wait);
    VRSMci::Get().SendCommand(device, MCI_STOP, MCI_WAIT, &wait);
    CloseDevice();
    notices.NotifyChannel(VRSActionCode::CDAudioEnded);
}

void VRSCDPlayer::CloseDevice() {
    if (!IsOpen())
        return;
    VRSMci::CloseDevice(device);
    device = NoDevice;
}

void VRSCDPlayer::PlayEnded(WPARAM status, LPARAM endedDevice) {
    if (status != MCI_NOTIFY_SUCCESSFUL || !IsOpen() || MCIDEVICEID(endedDevice) != device)
        return;
    if (loopsLeft != Endless && loopsLeft <= 0) {
        Stop();
        return;
    }
    if (SendPlay() != 0) {
        Stop();
        return;
    }
    if (loopsLeft != Endless)
        --loopsLeft;
}

int32_t VRSCDPlayer::PlayFor(VRSObject&, int32_t loops, uint32_t newFrom, uint32_t newTo) {
    return Play(loops, newFrom, newTo) ? duration : NotStarted;
}
