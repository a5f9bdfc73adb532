// Loading and decoding pictures, each beside a plain read of the same bytes
// in the same run: a 1024x768 24-bit BMP file loaded by the image loader
// beside reading the file's bytes into memory, and a 100-frame image
// sequence (320x240, 8 bits: a raw first frame, then run-coded changes of a
// moving box) read and decoded frame by frame beside copying the same
// bytes out of the same resource blocks into new memory. Load and decode only: drawing the
// pictures is measured with the images that draw them. Prints the best time
// of each and its ratio to the plain read.
//   images.exe [rounds, default 20]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/VRSImageSequenceReader.h"
#include "tests/support/BestSeconds.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/MemoryResourceBlocks.h"
#include "tests/support/SequenceWriter.h"
#include "tests/support/TempFile.h"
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
}

std::vector<uint8_t> Sequence() {
    SequenceWriter writer(SequenceWidth, SequenceHeight, 8);
    std::vector<RGBQUAD> grey(256);
    for (int i = 0; i < 256; ++i)
        grey[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
    writer.Colours(grey);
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
    const double plain = BestSeconds(rounds, [&] {
        blocks.asked.clear();
        const VRSLockedResourceBlock whole(blocks, resource, 0, uint32_t(blocks.bytes.size()));
        const std::unique_ptr<uint8_t[]> buffer(new uint8_t[whole.Size()]);
        std::memcpy(buffer.get(), whole.Data(), whole.Size());
        // Read back, so that the copy is not left out.
        sink = buffer[whole.Size() - 1];
    });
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
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::printf("Load and decode only; drawing comes with the images that draw these pictures.\n");
    BenchBmp(rounds);
    BenchSequence(rounds);
    return 0;
}
