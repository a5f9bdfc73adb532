#pragma once
#include <cstdint>

#include <windows.h>

class VRSDib;

// A video decoded frame by frame into one DIB, for the video object: AVI
// files, FLI and FLC animations and the publication's image sequences. The
// operations keep their order: the video object calls them through this
// interface alone.
//
// Every decoder holds to one rule for its times, since the video object
// divides by them: a frame lasts at least ShortestFrame microseconds, and a
// frame's own time is at least a millisecond, or NoFrameTime.
class KTVideoStream {
public:
    // GetFrame's time when the frame has none of its own: the stream's
    // frame duration applies.
    static constexpr int32_t NoFrameTime = -1;
    static constexpr int32_t ShortestFrame = 1000;

    virtual ~KTVideoStream() = default;

    // Lets go of what Open made.
    virtual void Close() = 0;
    virtual bool HasVideo() const = 0;
    virtual bool HasAudio() const = 0;
    // The frame count and the microseconds each frame lasts.
    virtual void GetTiming(int32_t& frameCount, int32_t& microsecondsPerFrame) const = 0;
    // The header of the frame DIB and its colour table; null while closed.
    virtual const BITMAPINFO* GetFormat() const = 0;
    // Decodes frame `index` into the frame DIB; `milliseconds` becomes the
    // frame's own time, or NoFrameTime. False when the frame cannot be had.
    virtual bool GetFrame(int32_t index, int32_t& milliseconds) = 0;
    // The DIB holding the last frame decoded; empty while closed.
    virtual const VRSDib* GetDIB() const = 0;
    // The transparency mask of the frame, or null.
    virtual const VRSDib* GetMask() const { return nullptr; }

protected:
    // Microseconds a frame, worked out in 64 bits, brought into
    // [ShortestFrame, INT32_MAX].
    static int32_t FrameDuration(int64_t microseconds);
};
