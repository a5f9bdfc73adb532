/*
 * Builds, fills and releases the list of pictures that a reader hands back through its context. A
 * read begins with FilterStartRead, stores its result with FilterStoreDib, or with
 * FilterAllocImageList and a FilterSetImage per picture, and ends with FilterReportDone. The
 * context's resultList and pictureCount tie these together: allocation sets them, FilterSetImage
 * checks its index against them, and FilterFreeImageList resets them. Entries hold bare handles,
 * so freeing the list block alone leaves the pictures allocated.
 */
#include "imagefilters/VRSImageFilterList.h"

#include <cstring>
#include <initializer_list>

#include "imagefilters/VRSFilterMemory.h"
#include "vrsfile/KTPackedDib.h"

namespace {

// The header of a packed DIB in global memory, copied out.
bool ReadHeader(HGLOBAL picture, BITMAPINFOHEADER& header) {
    // The size is tested first so that the copy below can't read past a block shorter than a
    // header.
    if (!picture || GlobalSize(picture) < sizeof(header))
        return false;
    const void* data = GlobalLock(picture);
    if (!data)
        return false;
    std::memcpy(&header, data, sizeof(header));
    GlobalUnlock(picture);
    // A 12-byte core header is refused here, while the longer V4 and V5 headers pass, of which
    // only the common first part is copied.
    return header.biSize >= sizeof(header);
}

void FillInformation(VRSImageFilterInformation& information, const BITMAPINFOHEADER& header, HGLOBAL picture) {
    information.width = header.biWidth;
    information.height = header.biHeight;
    information.bits[1] = header.biBitCount;
    information.planes[1] = header.biPlanes;
    information.colours = FilterColourCount(int32_t(header.biBitCount) * header.biPlanes);
    information.imageBytes = int32_t(header.biSizeImage);
    information.grey = IsGreyScaleDib(picture) ? 1 : 0;
}

bool IsGreyRamp(const BITMAPINFOHEADER& header, const uint8_t* data, size_t size) {
    uint32_t used = header.biClrUsed;
    // The sum is taken in 64 bits, so a huge biSize can't wrap past the test. A full table after a
    // 40-byte header needs 40 + 256 * 4 = 1064 bytes.
    if (used > 256 || header.biSize + uint64_t(used) * sizeof(RGBQUAD) > size)
        return false;
    const auto* table = reinterpret_cast<const RGBQUAD*>(data + header.biSize);
    for (uint32_t i = 0; i < used; ++i) {
        if (table[i].rgbBlue != i || table[i].rgbGreen != i || table[i].rgbRed != i)
            return false;
    }
    return true;
}

} // namespace

VRSImageFilterError FilterAllocImageList(VRSImageFilterContext* context, uint16_t count, int32_t kind) {
    if (FilterCheckContext(context) != FilterSuccess || count == 0)
        return FilterBadArgument;
    HGLOBAL list = nullptr;
    VRSImageFilterError status = VRSFilterMemory::Allocate(int64_t(count) * sizeof(VRSImageFilterEntry), list);
    if (status != FilterSuccess)
        return status;
    // The context is written only once the block exists, so a failed allocation leaves its fields
    // as they were.
    context->resultList = list;
    context->pictureCount = count;
    context->listKind = kind;
    return FilterSuccess;
}

VRSImageFilterError FilterSetImage(VRSImageFilterContext* context, uint16_t index, bool fillInformation,
                                   HGLOBAL picture, HGLOBAL mask) {
    BITMAPINFOHEADER header = {};
    // Stays zero without a mask, which gives the entry a mask width and height of 0.
    BITMAPINFOHEADER maskHeader = {};
    if (FilterCheckContext(context) != FilterSuccess || !context->resultList || index >= context->pictureCount ||
        !ReadHeader(picture, header) || (mask && !ReadHeader(mask, maskHeader)))
        return FilterBadArgument;
    auto* entries = static_cast<VRSImageFilterEntry*>(GlobalLock(context->resultList));
    // The block must reach the end of the entry: index 2 needs room for three records. The lock is
    // undone only if it was obtained.
    if (!entries || GlobalSize(context->resultList) < (index + 1u) * sizeof(VRSImageFilterEntry)) {
        if (entries)
            GlobalUnlock(context->resultList);
        return FilterBadArgument;
    }
    VRSImageFilterEntry& entry = entries[index];
    entry = {};
    entry.picture = picture;
    entry.width = header.biWidth;
    entry.height = header.biHeight;
    entry.values2[0] = 1;
    entry.values3[0] = 255;
    entry.mask = mask;
    entry.maskWidth = maskHeader.biWidth;
    entry.maskHeight = maskHeader.biHeight;
    GlobalUnlock(context->resultList);
    // There is one information block per context, so when several pictures ask for it the last one
    // set wins.
    if (fillInformation)
        FillInformation(context->information, header, picture);
    return FilterSuccess;
}

VRSImageFilterError FilterStoreDib(VRSImageFilterContext* context, HGLOBAL picture, HGLOBAL mask) {
    VRSImageFilterError status = FilterAllocImageList(context, 1, 1);
    if (status != FilterSuccess)
        return status;
    context->listValue = 0;
    status = FilterSetImage(context, 0, true, picture, mask);
    if (status != FilterSuccess)
        FilterFreeImageList(*context);
    return status;
}

VRSImageFilterError FilterStartRead(VRSImageFilterContext* context) {
    if (FilterCheckContext(context) != FilterSuccess)
        return FilterBadArgument;
    // A cancel is answered before the path is looked at, so it wins over a bad path.
    if (FilterReportProgress(*context, 0))
        return FilterCancelled;
    if (FilterCheckPath(*context) != FilterSuccess)
        return FilterBadArgument;
    context->pictureCount = 0;
    context->resultList = nullptr;
    return FilterSuccess;
}

VRSImageFilterError FilterReportDone(VRSImageFilterContext& context) {
    if (!FilterReportProgress(context, 100))
        return FilterSuccess;
    auto* entries = context.resultList ? static_cast<VRSImageFilterEntry*>(GlobalLock(context.resultList)) : nullptr;
    for (uint16_t i = 0; entries && i < context.pictureCount; ++i) {
        // The handles have to be read while the list is locked and before it is freed below, since
        // the entries are where they are kept.
        for (HGLOBAL picture : {entries[i].picture, entries[i].mask}) {
            if (picture)
                GlobalFree(picture);
        }
    }
    if (entries)
        GlobalUnlock(context.resultList);
    FilterFreeImageList(context);
    return FilterCancelled;
}

void FilterFreeImageList(VRSImageFilterContext& context) {
    if (context.resultList)
        GlobalFree(context.resultList);
    // With the handle cleared, a second call frees nothing.
    context.resultList = nullptr;
    context.pictureCount = 0;
}

BITMAPINFOHEADER FilterDibHeader(int32_t width, int32_t height, int32_t depth, uint32_t colours) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = WORD(depth);
    header.biCompression = BI_RGB;
    // Padded rows count in full: 10 pixels at 24 bits are 30 bytes, stored as 32, so 5 rows give
    // 160.
    header.biSizeImage = DWORD(KTPackedDib::Stride(width, depth) * height);
    header.biClrUsed = colours;
    header.biClrImportant = colours;
    return header;
}

void FilterWriteGreyRamp(RGBQUAD* table) {
    for (int i = 0; i < 256; ++i)
        table[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
}

bool IsGreyScaleDib(HGLOBAL picture) {
    BITMAPINFOHEADER header = {};
    if (!ReadHeader(picture, header))
        return false;
    if (header.biBitCount == 1 || header.biBitCount == 4 || header.biBitCount == 24)
        return false;
    // Other depths, such as 16 bits, count as grey without a look at their pixels.
    if (header.biBitCount != 8)
        return true;
    const auto* data = static_cast<const uint8_t*>(GlobalLock(picture));
    if (!data)
        return false;
    // The table is compared in place, so the lock must last until the answer is known.
    bool grey = IsGreyRamp(header, data, GlobalSize(picture));
    GlobalUnlock(picture);
    return grey;
}
