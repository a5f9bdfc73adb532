/*
 * Simulates wave output with two queues kept in step: the headers written and the clock time at
 * which each ends. A header must be prepared before Write accepts it, and leaves the queue through
 * PlayNext, which keeps its bytes, or Reset, which drops them. Both mark it done and post
 * MM_WOM_DONE, so the window hears of it only once messages are pumped.
 */
#include "tests/support/TestWaveDevice.h"

#include "core/app/VRSClock.h"

namespace {

// A made-up value that is only handed out and posted back; it must not reach the system's own wave
// calls.
HWAVEOUT const TheDevice = reinterpret_cast<HWAVEOUT>(0x5A5A);

} // namespace

MMRESULT TestWaveDevice::Open(HWAVEOUT& device, const WAVEFORMATEX* format, HWND callbackWindow) {
    if (failsOpen || devices == 0)
        return MMSYSERR_NODRIVER;
    bytesPerSecond = format ? format->nAvgBytesPerSec : 0;
    device = TheDevice;
    window = callbackWindow;
    isOpen = true;
    ++opens;
    return MMSYSERR_NOERROR;
}

MMRESULT TestWaveDevice::Prepare(HWAVEOUT, WAVEHDR* header) {
    if (failsPrepare)
        return MMSYSERR_NOMEM;
    header->dwFlags = (header->dwFlags | WHDR_PREPARED) & ~WHDR_DONE;
    ++prepared;
    return MMSYSERR_NOERROR;
}

MMRESULT TestWaveDevice::Unprepare(HWAVEOUT, WAVEHDR* header) {
    if (header->dwFlags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    header->dwFlags &= ~WHDR_PREPARED;
    --prepared;
    return MMSYSERR_NOERROR;
}

MMRESULT TestWaveDevice::Write(HWAVEOUT, WAVEHDR* header) {
    if (failsWrite || !(header->dwFlags & WHDR_PREPARED))
        return MMSYSERR_ERROR;
    header->dwFlags = (header->dwFlags | WHDR_INQUEUE) & ~WHDR_DONE;
    // At 8000 bytes a second, 4000 bytes last 500 ms: written to an idle device at 1000 they end
    // at 1500, and an equal buffer written at 1100 ends at 2000.
    const uint32_t start = queued.empty() ? VRSClock::Read() : ends.back();
    // Widened to 64 bits since the length times 1000 can overflow 32; with no known rate the
    // duration is 0.
    const uint64_t duration = bytesPerSecond ? uint64_t(header->dwBufferLength) * 1000 / bytesPerSecond : 0;
    queued.push_back(header);
    ends.push_back(start + uint32_t(duration));
    return MMSYSERR_NOERROR;
}

// As the system's does: every queued buffer comes back done, unplayed.
MMRESULT TestWaveDevice::Reset(HWAVEOUT) {
    if (failsReset)
        return MMSYSERR_ERROR;
    for (WAVEHDR* header : queued) {
        header->dwFlags = (header->dwFlags | WHDR_DONE) & ~WHDR_INQUEUE;
        PostMessageA(window, MM_WOM_DONE, WPARAM(TheDevice), LPARAM(header));
    }
    queued.clear();
    ends.clear();
    return MMSYSERR_NOERROR;
}

MMRESULT TestWaveDevice::GetPosition(HWAVEOUT, MMTIME& time) {
    time = position;
    return MMSYSERR_NOERROR;
}

MMRESULT TestWaveDevice::Close(HWAVEOUT) {
    isOpen = false;
    return queued.empty() ? MMSYSERR_NOERROR : WAVERR_STILLPLAYING;
}

bool TestWaveDevice::PlayNext() {
    if (queued.empty())
        return false;
    WAVEHDR* header = queued.front();
    queued.pop_front();
    ends.pop_front();
    played.insert(played.end(), header->lpData, header->lpData + header->dwBufferLength);
    header->dwFlags = (header->dwFlags | WHDR_DONE) & ~WHDR_INQUEUE;
    PostMessageA(window, MM_WOM_DONE, WPARAM(TheDevice), LPARAM(header));
    return true;
}

void TestWaveDevice::PlayTo(uint32_t now) {
    while (!ends.empty() && !VRSClock::IsAfter(ends.front(), now))
        PlayNext();
}
