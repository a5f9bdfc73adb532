#include "presentation/sound/VRSWavePlayer.h"

#include <algorithm>

#include "core/app/VRSApp.h"
#include "core/app/VRSUpdateController.h"
#include "core/behaviour/VRSActionCodes.h"
#include "foundation/VRSException.h"
#include "media/VRSWaveSource.h"
#include "presentation/sound/VRSChannelNotices.h"
#include "presentation/sound/VRSNoticeWindow.h"
#include "presentation/sound/VRSWaveDevice.h"

namespace {

// a * b / c rounded to the nearest, as MulDiv does, over the whole unsigned range.
uint32_t Scale(uint32_t a, uint32_t b, uint32_t c) {
    if (c == 0)
        return 0;
    const uint64_t scaled = (uint64_t(a) * b + c / 2) / c;
    return uint32_t(std::min<uint64_t>(scaled, 0xFFFFFFFF));
}

uint32_t RoundDown(uint32_t bytes, uint32_t blockAlign) { return bytes - bytes % blockAlign; }

} // namespace

VRSWavePlayer::VRSWavePlayer(VRSChannelNotices& notices) : notices(notices) {
    constexpr WNDPROC procedure = VRSNoticeWindow::Procedure<VRSWavePlayer, MM_WOM_DONE, &VRSWavePlayer::BufferDone>;
    deviceCount = VRSWaveDevice::Get().CountDevices();
    if (deviceCount > 0)
        window = VRSNoticeWindow::Make(WindowClass, procedure, 0, this);
}

VRSWavePlayer::~VRSWavePlayer() {
    Close();
    VRSNoticeWindow::Destroy(window);
}

// A wave error raised in the service is kept by the window procedure's
// guard and reaches the top-level handler through the message loop.
void VRSWavePlayer::BufferDone(WPARAM, LPARAM) { Service(); }

bool VRSWavePlayer::Open(VRSWaveSource* newSource, int32_t loops, uint32_t from, uint32_t to) {
    Close();
    finished = false;
    if (!newSource || (to != ToTheEnd && from >= to) || !newSource->Open())
        return false;
    // From here every failure closes the source again.
    const WAVEFORMATEX* format = newSource->GetFormat();
    if (!format || format->nBlockAlign == 0 || format->nAvgBytesPerSec == 0 ||
        newSource->GetDataLength() < Scale(from, format->nAvgBytesPerSec, 1000) ||
        VRSWaveDevice::Get().Open(device, format, window) != MMSYSERR_NOERROR) {
        device = nullptr;
        newSource->Close();
        return false;
    }
    source = newSource;
    open = true;
    TakeRange(*format, from, to);
    loopsLeft = loops;
    MakeRing();
    FillRing();
    return true;
}

void VRSWavePlayer::TakeRange(const WAVEFORMATEX& format, uint32_t from, uint32_t to) {
    bytesPerSecond = format.nAvgBytesPerSec;
    samplesPerSecond = format.nSamplesPerSec;
    const uint32_t dataLength = source->GetDataLength();
    startByte = RoundDown(Scale(from, bytesPerSecond, 1000), format.nBlockAlign);
    currentByte = startByte;
    endByte = dataLength;
    if (to != ToTheEnd)
        endByte = RoundDown(std::min(Scale(to, bytesPerSecond, 1000), dataLength), format.nBlockAlign);
}

// Every buffer starts out done: free to be filled.
void VRSWavePlayer::MakeRing() {
    int32_t count = 0;
    uint32_t size = 0;
    source->GetBuffering(count, size);
    bufferSize = RoundDown(size, source->GetFormat()->nBlockAlign);
    ringIndex = 0;
    headers.assign(size_t(std::max(count, 1)), WAVEHDR{});
    for (WAVEHDR& header : headers)
        header.dwFlags = WHDR_DONE;
    loans.assign(headers.size(), VRSWaveSource::NoData);
}

void VRSWavePlayer::FillRing() {
    for (size_t pass = 0; pass < headers.size(); ++pass) {
        if (!(headers[ringIndex].dwFlags & WHDR_DONE) || !FillBuffer(ringIndex))
            return;
        if (playing)
            WriteBuffer(ringIndex);
        ringIndex = (ringIndex + 1) % headers.size();
    }
}

// The play goes on by the bytes the source lent, which may be fewer than
// asked for: the next buffer starts where this one ends.
bool VRSWavePlayer::FillBuffer(size_t index) {
    if (currentByte >= endByte && loopsLeft != 0) {
        if (loopsLeft != Endless)
            --loopsLeft;
        currentByte = startByte;
    }
    const uint32_t wanted = currentByte < endByte ? std::min(bufferSize, endByte - currentByte) : 0;
    if (wanted == 0)
        return false;
    const uint8_t* data = nullptr;
    uint32_t lent = wanted;
    const uint32_t loan = source->LockData(currentByte, data, lent);
    if (loan == VRSWaveSource::NoData)
        return false;
    if (!data || lent == 0) {
        source->UnlockData(loan);
        return false;
    }
    lent = std::min(lent, wanted);
    WAVEHDR& header = headers[index];
    header = WAVEHDR{};
    header.lpData = LPSTR(data);
    header.dwBufferLength = lent;
    if (VRSWaveDevice::Get().Prepare(device, &header) != MMSYSERR_NOERROR) {
        source->UnlockData(loan);
        header = WAVEHDR{};
        header.dwFlags = WHDR_DONE;
        WaveError(2);
    }
    loans[index] = loan;
    currentByte += lent;
    return true;
}

void VRSWavePlayer::WriteBuffer(size_t index) {
    if (VRSWaveDevice::Get().Write(device, &headers[index]) != MMSYSERR_NOERROR)
        WaveError(1);
}

void VRSWavePlayer::ReleaseBuffer(size_t index) {
    WAVEHDR& header = headers[index];
    if (!header.lpData)
        return;
    if (VRSWaveDevice::Get().Unprepare(device, &header) != MMSYSERR_NOERROR)
        WaveError(3);
    source->UnlockData(loans[index]);
    loans[index] = VRSWaveSource::NoData;
    header.lpData = nullptr;
    header.dwBufferLength = 0;
    header.dwFlags |= WHDR_DONE;
}

void VRSWavePlayer::Start() {
    if (!open || playing)
        return;
    notices.NotifyChannel(VRSActionCode::WaveStarted);
    for (size_t index = 0; index < headers.size(); ++index)
        if (headers[index].lpData)
            WriteBuffer(index);
    playing = true;
    Schedule(0);
}

// The notice goes out last, once the player is in its new state: the object
// told may start another play at once.
void VRSWavePlayer::Stop() {
    if (!open || !playing)
        return;
    EndPlay();
    notices.NotifyChannel(VRSActionCode::WaveEnded);
}

void VRSWavePlayer::EndPlay() {
    if (VRSWaveDevice::Get().Reset(device) != MMSYSERR_NOERROR)
        WaveError(4);
    playing = false;
    ReleaseDevice();
}

// A completion still queued would reach a later play and hand back one of
// its buffers before the device has played it.
void VRSWavePlayer::ReleaseDevice() {
    for (size_t index = 0; index < headers.size(); ++index)
        ReleaseBuffer(index);
    if (device)
        VRSWaveDevice::Get().Close(device);
    VRSNoticeWindow::Drop(window, MM_WOM_DONE, MM_WOM_DONE);
    device = nullptr;
}

// A play opened but never started holds its prepared buffers and the device
// as well: they go too.
void VRSWavePlayer::Close() {
    if (!open)
        return;
    const bool wasPlaying = playing;
    if (playing)
        EndPlay();
    ReleaseDevice();
    source->Close();
    source = nullptr;
    headers.clear();
    loans.clear();
    open = false;
    if (wasPlaying)
        notices.NotifyChannel(VRSActionCode::WaveEnded);
}

bool VRSWavePlayer::AnyBufferHoldsData() const {
    return std::any_of(headers.begin(), headers.end(), [](const WAVEHDR& header) { return header.lpData; });
}

// The play ends once no buffer holds data after the ring was filled: the
// range and its repetitions have been played, or the source lends no more.
void VRSWavePlayer::Service() {
    if (!open)
        return;
    for (size_t index = 0; index < headers.size(); ++index)
        if ((headers[index].dwFlags & WHDR_DONE) && headers[index].lpData)
            ReleaseBuffer(index);
    if (playing)
        FillRing();
    if (playing && !AnyBufferHoldsData()) {
        finished = true;
        Stop();
    }
}

void VRSWavePlayer::OnUpdate(uint32_t& due) {
    Service();
    due = playing ? DueIn(Scale(bufferSize, 1000, bytesPerSecond)) : VRSUpdateController::NotDue;
}

int32_t VRSWavePlayer::GetPosition() {
    if (!open || !playing)
        return 0;
    MMTIME time{};
    time.wType = TIME_MS;
    if (VRSWaveDevice::Get().GetPosition(device, time) != MMSYSERR_NOERROR)
        return 0;
    switch (time.wType) {
    case TIME_MS:
        return int32_t(time.u.ms);
    case TIME_SAMPLES:
        return int32_t(Scale(time.u.sample, 1000, samplesPerSecond));
    case TIME_BYTES:
        return int32_t(Scale(time.u.cb, 1000, bytesPerSecond));
    default:
        return 0;
    }
}

void VRSWavePlayer::WaveError(int32_t code) {
    if (VRSApp* app = VRSGetApp())
        app->ThrowWaveError(code);
    throw new VRSWaveErrorException(code);
}
