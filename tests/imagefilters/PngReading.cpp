/*
 * Puts a PNG's bytes in a temporary file, runs ReadPngFile on it and turns what comes back into
 * plain vectors. The callback gets no pointer of the test's, so it reaches the vector of reports
 * through the thread-local watch, which has to be set before the read starts. PixelOf then finds
 * single pixels in the copied DIBs.
 */
#include "tests/imagefilters/PngReading.h"

#include <cstring>

#include "imagefilters/VRSImageFilterEntry.h"
#include "imagefilters/VRSPngReader.h"
#include "tests/support/TempFile.h"

namespace {

// The reports of the read under way, and the one that cancels.
struct Watch {
    std::vector<int32_t>* reports;
    int cancelAt;
};
thread_local Watch watch;

int32_t Report(void* record) {
    watch.reports->push_back(static_cast<VRSImageFilterProgress*>(record)->done);
    // Reports count from 0, and one is stored before the test, so a cancelAt of -1 never matches.
    return int(watch.reports->size()) - 1 == watch.cancelAt;
}

std::vector<uint8_t> Copied(HGLOBAL block) {
    if (!block)
        return {};
    const auto* data = static_cast<const uint8_t*>(GlobalLock(block));
    std::vector<uint8_t> bytes(data, data + GlobalSize(block));
    GlobalUnlock(block);
    GlobalFree(block);
    return bytes;
}

} // namespace

uint32_t PngRead::PixelOf(const std::vector<uint8_t>& dib, uint32_t x, uint32_t y) {
    const auto& header = *reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, which gives 12 bytes.
    const uint32_t stride = (uint32_t(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    const uint8_t* row = dib.data() + 40 + header.biClrUsed * 4 + (uint32_t(header.biHeight) - 1 - y) * stride;
    switch (header.biBitCount) {
    case 24:
        return uint32_t(row[3 * x + 2]) << 16 | row[3 * x + 1] << 8 | row[3 * x];
    case 8:
        return row[x];
    default: {
        const uint32_t bits = header.biBitCount, at = x * bits;
        // The leftmost pixel has the highest bits: at 4 bits, x = 1 gives a shift of 0, the low
        // half.
        return row[at / 8] >> (8 - bits - at % 8) & ((1u << bits) - 1);
    }
    }
}

PngRead ReadPng(const std::vector<uint8_t>& file, const PngRequest& request) {
    const TempFile png(file, ".png");
    PngRead read;
    VRSImageFilterContext context = {};
    context.size = VRSImageFilterContext::RecordSize;
    std::strcpy(context.path, png.Path().c_str());
    context.load = request.load;
    context.maskWanted = request.maskWanted;
    watch = {&read.progress, request.cancelAt};
    context.callback = Report;
    read.status = ReadPngFile(&context);
    read.transparentIndex = context.transparentIndex;
    read.information = context.information;
    read.listLeft = context.resultList != nullptr;
    if (context.resultList) {
        VRSImageFilterEntry first;
        // The entry is copied out because its handles are still needed after the list is freed.
        std::memcpy(&first, GlobalLock(context.resultList), sizeof first);
        GlobalUnlock(context.resultList);
        GlobalFree(context.resultList);
        read.picture = Copied(first.picture);
        read.mask = Copied(first.mask);
    }
    return read;
}
