#pragma once
// TestWaveSource: 8-bit mono PCM at 1000 bytes a second held in memory, with
// the buffering a test chooses; it counts its opens and loans, can lend
// fewer bytes than asked for, and can be told to fail its open or its
// loans after some number of them. `gone`, when given, is set when it is
// deleted.
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <vector>

#include "media/VRSWaveSource.h"

class TestWaveSource : public VRSWaveSource {
public:
    static constexpr uint32_t BytesPerSecond = 1000;

    explicit TestWaveSource(std::vector<uint8_t> bytes, bool* gone = nullptr);
    ~TestWaveSource() override;

    bool Open() override;
    void Close() override { isOpen = false; }
    void GetBuffering(int32_t& count, uint32_t& size) override;
    const tWAVEFORMATEX* GetFormat() override { return isOpen ? &format : nullptr; }
    uint32_t GetDataLength() override { return uint32_t(bytes.size()); }
    uint32_t LockData(uint32_t position, const uint8_t*& data, uint32_t& length) override;
    void UnlockData(uint32_t) override { --loaned; }
    VRSWaveSource* Clone() const override { return new TestWaveSource(bytes); }

    std::vector<uint8_t> bytes;
    WAVEFORMATEX format{};
    int32_t bufferCount = 4;
    uint32_t bufferSize = 100;
    bool failsOpen = false;
    // 0: as many as asked for.
    uint32_t lendsAtMost = 0;
    // Loans that succeed before every further one fails; -1 none fails.
    int32_t loansBeforeFailure = -1;
    bool isOpen = false;
    int32_t opens = 0;
    int32_t loaned = 0; // loans not yet given back
    int32_t loans = 0;

private:
    bool* gone;
};
