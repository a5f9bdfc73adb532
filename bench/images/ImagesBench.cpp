// Loading, decoding and drawing pictures, each beside a plain read of the
// same bytes in the same run: a 1024x768 24-bit BMP file loaded by the image
// loader beside reading the file's bytes into memory, then its picture
// locked and drawn 1:1 through a DIB image onto a memory context of its size
// beside copying the picture's bytes; and a 100-frame image sequence
// (320x240, 8 bits: a raw first frame, then run-coded changes of a moving
// box) read and decoded frame by frame, then locked and drawn (its first
// frame, stretched to twice its size) through an internal image, each beside
// copying the same bytes out of the same resource blocks into new memory.
// Prints the best time of each and its ratio to the plain read.
//   images.exe [rounds, default 20]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/VRSDIBResourceImage.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSImageSequenceReader.h"
#include "graphics/VRSInternalImage.h"
#include "tests/support/BestSeconds.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/DibHeader.h"
#include "tests/support/MemoryResourceBlocks.h"
#include "tests/support/SequenceWriter.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestBitmapDC.h"
#include "tests/support/TestGraphicsHost.h"
#include "vrsfile/KTImageLoader.h"
#include "vrsfile/KTWin32File.h"

namespace {

volatile uint8_t sink = 0;

constexpr int32_t SequenceWidth = 320, SequenceHeight = 240, Frames = 100, Box = 64;

void Report(const char* name, double seconds, double plain) {
    std::printf("  %-22s %.3f ms\n  %-22s %.3f ms, ratio %.2f\n", "plain read:", plain * 1000, name, seconds * 1000,
                seconds / plain);
}

// Opens the file and reads its bytes into new memory, as any reader of a
// whole file must.
size_t ReadPlainly(const char* path, size_t size) {
    KTWin32File file(path);
    if (!file.Open(KTFile::OpenRead))
        return 0;
    const std::unique_ptr<uint8_t[]> buffer(new uint8_t[size]);
    uint32_t got = 0;
    file.Read(buffer.get(), uint32_t(size), got);
    file.Close();
    return got;
}

// Copies the whole resource out of its block into new memory.
void CopyPlainly(MemoryResourceBlocks& blocks) {
    blocks.asked.clear();
    const VRSLockedResourceBlock whole(blocks, MemoryResourceBlocks::Resource, 0, uint32_t(blocks.bytes.size()));
    const std::unique_ptr<uint8_t[]> buffer(new uint8_t[whole.Size()]);
    std::memcpy(buffer.get(), whole.Data(), whole.Size());
    // Read back, so that the copy is not left out.
    sink = buffer[whole.Size() - 1];
}

// A memory context of the rect's size that images are drawn into.
struct Surface {
    explicit Surface(const VRSRect& rect) : rect(rect), bitmap(TestBitmapDC::Colour, rect.GetWidth(), rect.GetHeight()) {}

    // Locks the image, draws it into the whole surface and unlocks it.
    void LockAndDraw(VRSGfxImage& image) {
        if (!image.Lock() || !image.Draw(context, rect, rect))
            std::abort();
        image.Unlock();
        GdiFlush();
    }

    VRSRect rect;
    TestBitmapDC bitmap;
    VRSDrawContext context{bitmap.Get()};
};

void BenchBmpDrawing(const char* path, int rounds) {
    KTImageLoader loader;
    if (!loader.Load(path))
        std::abort();
    TestGraphicsHost host;
    MemoryResourceBlocks blocks(std::vector<uint8_t>(loader.GetDib(), loader.GetDib() + loader.GetDibSize()));
    blocks.type = VRSResourceBlocks::PictureFile;
    host.blocks = &blocks;
    const double plain = BestSeconds(rounds, [&] { CopyPlainly(blocks); });
    VRSImageParameters parameters;
    parameters.layout = VRSLayoutOrigin;
    Surface surface({0, 0, 1024, 768});
    const double draw = BestSeconds(rounds, [&] {
        VRSDIBResourceImage image(MemoryResourceBlocks::Resource, parameters);
        surface.LockAndDraw(image);
    });
    std::printf("The same picture drawn 1:1 through a DIB image, best of %d\n", rounds);
    Report("lock and draw:", draw, plain);
}

void BenchBmp(int rounds) {
    const std::vector<uint8_t> bytes = BmpWriter(1024, 768, 24)
                                           .Fill([](int32_t x, int32_t y) { return uint32_t(x * 0x0101 + y * 0x010000); })
                                           .Build();
    TempFile file(bytes, ".bmp");
    const double plain = BestSeconds(rounds, [&] {
        if (ReadPlainly(file.Path().c_str(), bytes.size()) != bytes.size())
            std::abort();
    });
    const double load = BestSeconds(rounds, [&] {
        KTImageLoader loader;
        if (!loader.Load(file.Path().c_str()))
            std::abort();
    });
    std::printf("BMP 1024x768, 24 bits, %.1f MB, best of %d\n", bytes.size() / 1048576.0, rounds);
    Report("image loader:", load, plain);
    BenchBmpDrawing(file.Path().c_str(), rounds);
}

std::vector<uint8_t> Sequence() {
    SequenceWriter writer(SequenceWidth, SequenceHeight, 8);
    writer.Colours(GreyColours(256));
    std::vector<uint8_t> first(size_t(SequenceWidth) * SequenceHeight);
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = uint8_t(i * 7 / 5);
    writer.Frame().Raw({0, 0, int16_t(SequenceWidth), int16_t(SequenceHeight)}, first);
    for (int32_t n = 1; n < Frames; ++n) {
        const int16_t x = int16_t(n * 2), y = int16_t(n);
        SequenceRuns runs;
        std::vector<uint32_t> indices(Box);
        for (int32_t row = 0; row < Box; ++row) {
            runs.Fill(Box / 2, {uint8_t(n)});
            for (int32_t i = 0; i < Box / 2; ++i)
                indices[size_t(i)] = uint32_t((i + row + n) % 3);
            indices.resize(Box / 2);
            runs.Indexed({{10}, {128}, {250}}, indices);
        }
        writer.Frame(33000).Coded({x, y, int16_t(x + Box), int16_t(y + Box)}, runs);
    }
    return writer.Build();
}

void BenchSequence(int rounds) {
    MemoryResourceBlocks blocks(Sequence());
    const uint32_t resource = MemoryResourceBlocks::Resource;
    const double plain = BestSeconds(rounds, [&] { CopyPlainly(blocks); });
    const double decode = BestSeconds(rounds, [&] {
        blocks.asked.clear();
        VRSImageSequenceReader reader(blocks, resource, -1);
        if (!reader.ReadHeader(false))
            std::abort();
        for (int32_t i = 0; i < Frames; ++i)
            if (!reader.SeekFrame(i))
                std::abort();
    });
    std::printf("VRSI %dx%d, 8 bits, %d frames, %.1f KB, best of %d\n", SequenceWidth, SequenceHeight, Frames,
                blocks.bytes.size() / 1024.0, rounds);
    Report("read and decode:", decode, plain);
    TestGraphicsHost host;
    host.blocks = &blocks;
    Surface surface({0, 0, 2 * SequenceWidth, 2 * SequenceHeight});
    const double draw = BestSeconds(rounds, [&] {
        blocks.asked.clear();
        VRSInternalImage image(resource, VRSImageParameters());
        surface.LockAndDraw(image);
    });
    std::printf("The same sequence's first frame drawn stretched through an internal image, best of %d\n", rounds);
    Report("lock and draw:", draw, plain);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    BenchBmp(rounds);
    BenchSequence(rounds);
    return 0;
}
