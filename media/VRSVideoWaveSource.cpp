#include "media/VRSVideoWaveSource.h"

#include <algorithm>

#include "media/KTAVI.h"
#include "media/VRSWaveSourceWatcher.h"

namespace {

constexpr uint64_t AudioBlocksPerSecond = 15;

} // namespace

VRSVideoWaveSource::VRSVideoWaveSource(KTAVI& avi) : avi(avi) {}

// The player is told first: until it stops, the device plays from the
// buffers that closing frees.
VRSVideoWaveSource::~VRSVideoWaveSource() {
    VRSWaveSourceWatcher::TellGoing(*this);
    if (open)
        Close();
}

void VRSVideoWaveSource::GetBuffering(int32_t& count, uint32_t& size) {
    count = 0;
    size = 0;
    const WAVEFORMATEX* format = avi.GetAudioFormat();
    if (!format)
        return;
    int32_t frames = 0, micros = 0;
    avi.GetTiming(frames, micros);
    const uint64_t perSecond =
        avi.HasVideo() ? std::max<uint64_t>(1000000 / uint64_t(std::max(micros, 1)), 1) : AudioBlocksPerSecond;
    const uint64_t initial = avi.GetAudioStreamInfo().dwInitialFrames;
    const uint64_t buffers = initial ? initial : perSecond;
    const uint64_t bytes = format->nAvgBytesPerSec / perSecond + format->nBlockAlign;
    // Each buffer holds a 1/perSecond of a second.
    if (bytes == 0 || buffers > MostBufferedSeconds * perSecond || buffers * bytes > MostBufferedBytes)
        return;
    count = int32_t(buffers);
    size = uint32_t(bytes);
}

bool VRSVideoWaveSource::Open() {
    Close();
    int32_t count = 0;
    GetBuffering(count, bufferSize);
    if (count == 0)
        return false;
    buffers.resize(size_t(count));
    for (Buffer& buffer : buffers)
        buffer.data.reset(new uint8_t[bufferSize]);
    dataLength = avi.GetAudioLength();
    open = true;
    return true;
}

void VRSVideoWaveSource::Close() {
    buffers.clear();
    bufferSize = 0;
    dataLength = 0;
    open = false;
}

const tWAVEFORMATEX* VRSVideoWaveSource::GetFormat() { return avi.GetAudioFormat(); }

uint32_t VRSVideoWaveSource::LockData(uint32_t position, const uint8_t*& data, uint32_t& length) {
    data = nullptr;
    const auto free =
        std::find_if(buffers.begin(), buffers.end(), [](const Buffer& buffer) { return buffer.used == 0; });
    if (free == buffers.end() || length == 0)
        return NoData;
    uint32_t bytes = std::min(length, bufferSize);
    if (!avi.ReadAudio(position, free->data.get(), bytes) || bytes == 0)
        return NoData;
    free->used = bytes;
    data = free->data.get();
    length = bytes;
    return uint32_t(free - buffers.begin());
}

void VRSVideoWaveSource::UnlockData(uint32_t handle) {
    if (handle < buffers.size())
        buffers[handle].used = 0;
}

VRSWaveSource* VRSVideoWaveSource::Clone() const { return new VRSVideoWaveSource(avi); }
