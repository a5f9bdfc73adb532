// Decoding video frames, each beside a plain copy of the same frames' bytes
// in the same run: 300 frames of a 640x480 FLC (a byte-run frame every 50
// frames, word deltas of a moving box between them) decoded in order, and
// 300 frames of an uncompressed 24-bit 640x480 AVI decoded through the
// platform's AVI library (60 frames stored, played five times over, so that
// the file stays small enough to write in memory). Prints the best time of
// each, its ratio to the copy and the milliseconds a frame; the goal is a
// frame in under a quarter of a 30 fps frame (8.3 ms).
//   video.exe [rounds, default 5]
#include <windows.h>
#include <vfw.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/VRSDib.h"
#include "media/KTAVI.h"
#include "media/KTFlic.h"
#include "tests/support/AviWriter.h"
#include "tests/support/BestSeconds.h"
#include "tests/support/FlicWriter.h"
#include "tests/support/TempFile.h"

namespace {

constexpr int32_t Width = 640, Height = 480, Frames = 300, Box = 64, RunEvery = 50, StoredAviFrames = 60;

volatile uint8_t sink = 0;

// The picture of frame i: bands of colour with a box at a place of its own.
std::vector<uint8_t> Picture(int32_t i) {
    std::vector<uint8_t> pixels(size_t(Width) * Height);
    for (int32_t y = 0; y < Height; ++y)
        std::memset(pixels.data() + size_t(y) * Width, (y / 40) * 16, Width);
    const int32_t left = (i * 7) % (Width - Box), top = (i * 3) % (Height - Box);
    for (int32_t y = top; y < top + Box; ++y)
        for (int32_t x = left; x < left + Box; ++x)
            pixels[size_t(y) * Width + x] = uint8_t(200 + (x + y + i) % 50);
    return pixels;
}

std::vector<uint8_t> Animation() {
    FlicWriter writer(true, Width, Height);
    std::vector<uint8_t> before;
    for (int32_t i = 0; i < Frames; ++i) {
        std::vector<uint8_t> after = Picture(i);
        if (i % RunEvery == 0)
            writer.Frame().ByteRun(after, Width);
        else
            writer.Frame().WordDelta(before, after, Width);
        before = std::move(after);
    }
    writer.RingFrame().ByteRun(Picture(0), Width);
    return writer.Build();
}

// Copies `bytes` bytes a frame from one frame-sized buffer into another.
void CopyFrames(size_t bytes) {
    const std::unique_ptr<uint8_t[]> from(new uint8_t[bytes]), to(new uint8_t[bytes]);
    std::memset(from.get(), 1, bytes);
    for (int32_t i = 0; i < Frames; ++i) {
        from[size_t(i) % bytes] = uint8_t(i);
        std::memcpy(to.get(), from.get(), bytes);
        sink = to[bytes - 1 - size_t(i) % bytes];
    }
}

void Report(const char* what, int rounds, double seconds, double copy) {
    std::printf("%s, best of %d\n", what, rounds);
    std::printf("  %-22s %.3f ms\n  %-22s %.3f ms, ratio %.2f, %.3f ms a frame\n", "plain copy:", copy * 1000,
                "decoded:", seconds * 1000, seconds / copy, seconds * 1000 / Frames);
}

void BenchFlic(int rounds) {
    const std::vector<uint8_t> bytes = Animation();
    const double copy = BestSeconds(rounds, [] { CopyFrames(size_t(Width) * Height); });
    const double decode = BestSeconds(rounds, [&] {
        KTFlic flic;
        if (!flic.Open(bytes.data(), uint32_t(bytes.size())))
            std::abort();
        int32_t ms = 0;
        for (int32_t i = 1; i < Frames; ++i)
            if (!flic.GetFrame(i, ms))
                std::abort();
        sink = *flic.GetDIB()->PixelAddress(1, 1);
    });
    char what[96];
    std::snprintf(what, sizeof what, "FLC %dx%d, %d frames, %.1f KB", Width, Height, Frames, bytes.size() / 1024.0);
    Report(what, rounds, decode, copy);
}

void BenchAvi(int rounds) {
    std::vector<std::vector<uint8_t>> frames;
    for (int32_t i = 0; i < StoredAviFrames; ++i)
        frames.push_back(AviFrame(Width, Height, 24, uint8_t(i * 4)));
    const TempFile file(AviWriter().Video(AviVideoFormat(Width, Height, 24), frames, 30, 1).Build(), ".avi");
    frames.clear();
    AVIFileInit();
    KTAVI avi;
    if (!avi.Open(file.Path().c_str(), 24))
        std::abort();
    const double copy = BestSeconds(rounds, [] { CopyFrames(size_t(Width) * Height * 3); });
    const double decode = BestSeconds(rounds, [&] {
        int32_t ms = 0;
        for (int32_t i = 0; i < Frames; ++i)
            if (!avi.GetFrame(i % StoredAviFrames, ms))
                std::abort();
        sink = *avi.GetDIB()->PixelAddress(1, 1);
    });
    Report("AVI 640x480, 24 bits, uncompressed, 300 frames", rounds, decode, copy);
    avi.Close();
    AVIFileExit();
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    BenchFlic(rounds);
    BenchAvi(rounds);
    return 0;
}
