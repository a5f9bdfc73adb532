/*
 * Lends pointers straight into its own byte vector, so a loan stays valid only while `bytes` is
 * unchanged.
 */
#include "tests/support/TestWaveSource.h"

#include <algorithm>

TestWaveSource::TestWaveSource(std::vector<uint8_t> bytes, bool* gone) : bytes(std::move(bytes)), gone(gone) {
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = BytesPerSecond;
    format.nAvgBytesPerSec = BytesPerSecond;
    format.nBlockAlign = 1;
    format.wBitsPerSample = 8;
}

TestWaveSource::~TestWaveSource() {
    if (gone)
        *gone = true;
}

bool TestWaveSource::Open() {
    ++opens;
    isOpen = !failsOpen;
    return isOpen;
}

void TestWaveSource::GetBuffering(int32_t& count, uint32_t& size) {
    count = bufferCount;
    size = bufferSize;
}

uint32_t TestWaveSource::LockData(uint32_t position, const uint8_t*& data, uint32_t& length) {
    // A refused loan isn't counted, so once the limit is reached each later call fails too; -1
    // never matches, as `loans` counts up from 0.
    if (!isOpen || position >= bytes.size() || loans == loansBeforeFailure)
        return NoData;
    // With 250 bytes held, asking for 100 at position 200 lends 50.
    length = std::min<uint32_t>(length, uint32_t(bytes.size()) - position);
    if (lendsAtMost)
        length = std::min(length, lendsAtMost);
    data = bytes.data() + position;
    ++loans;
    ++loaned;
    return position;
}
