#pragma once
#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <vector>

#include "core/app/VRSUpdateTarget.h"

class VRSChannelNotices;
class VRSWaveSource;

// Streams one wave source to the wave output device through a ring of
// prepared buffers, each holding bytes the source lends. Buffers the device
// has played are handed back and refilled when it reports them done
// (MM_WOM_DONE to a hidden window of class "VRSWAVE") and, should a report
// be late, once per buffer's duration from the update controller. It plays
// a range of the source a number of times and tells the channel notices
// when it starts and stops. The sound manager owns the one instance.
//
// Device failures during a play raise the application's wave errors: 1 a
// write, 2 a prepare, 3 an unprepare, 4 a reset.
class VRSWavePlayer : public VRSUpdateTarget {
public:
    static constexpr const char* WindowClass = "VRSWAVE";
    static constexpr uint32_t ToTheEnd = 0xFFFFFFFF;
    static constexpr int32_t Endless = -1;

    // Counts the devices; only with one makes its window (failures are
    // reported as the application's errors 1, class, and 2, window).
    explicit VRSWavePlayer(VRSChannelNotices& notices);
    // Closes, and destroys the window.
    ~VRSWavePlayer() override;

    // Opens the source and the device for the range from..to ms (ToTheEnd:
    // the source's end), to be played loops more times (Endless: without
    // end), and fills the ring. The source is borrowed until Close; on
    // failure it is left closed.
    bool Open(VRSWaveSource* source, int32_t loops, uint32_t from, uint32_t to);
    // Writes the filled buffers and starts the play (WaveStarted).
    void Start();
    // While playing: resets and closes the device (WaveEnded), hands every
    // buffer back and drops the completions still queued for the window.
    void Stop();
    // Stops, lets go of the device and closes and forgets the source.
    void Close();
    // Milliseconds since the play started; 0 when not playing.
    int32_t GetPosition();
    // The fallback service; due again after one buffer's duration while playing.
    void OnUpdate(uint32_t& due) override;
    // Hands back the buffers the device has played, refills and writes them,
    // and ends the play when nothing is left to play.
    void Service();

    bool IsOpen() const { return open; }
    bool IsPlaying() const { return playing; }
    // The last play ended by itself.
    bool HasFinished() const { return finished; }
    HWND GetWindow() const { return window; }

private:
    // The device's MM_WOM_DONE.
    void BufferDone(WPARAM, LPARAM);
    void TakeRange(const WAVEFORMATEX& format, uint32_t from, uint32_t to);
    void MakeRing();
    void FillRing();
    bool FillBuffer(size_t index);
    void WriteBuffer(size_t index);
    void ReleaseBuffer(size_t index);
    // Resets the device and lets go of it and of the buffers; not playing.
    void EndPlay();
    void ReleaseDevice();
    bool AnyBufferHoldsData() const;
    [[noreturn]] static void WaveError(int32_t code);

    VRSChannelNotices& notices;
    VRSWaveSource* source = nullptr;
    uint32_t deviceCount = 0;
    HWAVEOUT device = nullptr;
    bool open = false;
    bool playing = false;
    bool finished = false;
    int32_t loopsLeft = 0;
    uint32_t bufferSize = 0;
    uint32_t bytesPerSecond = 0;
    uint32_t samplesPerSecond = 0;
    std::vector<WAVEHDR> headers;
    std::vector<uint32_t> loans;
    size_t ringIndex = 0;
    uint32_t startByte = 0;
    uint32_t currentByte = 0;
    uint32_t endByte = 0;
    HWND window = nullptr;
};
