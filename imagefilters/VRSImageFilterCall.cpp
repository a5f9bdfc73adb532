/*
 * Runs a reader as one plain call. RunImageFilter fills a context on its own stack, lets the
 * reader attach a result list to it, copies the first entry out and frees the list.
 * ImportPictureWith narrows that to the picture handle alone.
 */
#include "imagefilters/VRSImageFilterCall.h"

#include <cstring>

#include "imagefilters/VRSImageFilterList.h"

namespace {

// The first entry of a list that a reader left; false when there is none.
bool TakeFirst(VRSImageFilterContext& context, VRSImageFilterEntry& first) {
    // The copy below takes a whole record, so the block's real size is checked as well as the
    // count the reader left.
    if (!context.resultList || context.pictureCount == 0 ||
        GlobalSize(context.resultList) < sizeof(VRSImageFilterEntry))
        return false;
    const void* entries = GlobalLock(context.resultList);
    if (!entries)
        return false;
    std::memcpy(&first, entries, sizeof(first));
    GlobalUnlock(context.resultList);
    return first.picture != nullptr;
}

} // namespace

VRSImageFilterError RunImageFilter(VRSImageFilterReader reader, KTImageImporter::Progress progress, int32_t user,
                                   const char* path, VRSImageFilterEntry& first, int16_t& transparentIndex) {
    // Both results are set before any check, so an early failure still leaves the caller an empty
    // entry and no transparent index.
    first = {};
    transparentIndex = -1;
    // A path that fills the field leaves no room for its terminator.
    if (!path || std::strlen(path) >= VRSImageFilterContext::PathSize)
        return FilterBadArgument;
    VRSImageFilterContext context = {};
    context.size = VRSImageFilterContext::RecordSize;
    context.callback = progress;
    context.progress.user = user;
    context.words[0] = 1;
    context.words[1] = 0;
    std::strcpy(context.path, path);
    context.load = 1;
    VRSImageFilterError status = reader(&context);
    if (status != FilterSuccess)
        return status;
    // The entry must be copied before the list is freed, since it lies in the list's own block.
    bool taken = TakeFirst(context, first);
    transparentIndex = context.transparentIndex;
    FilterFreeImageList(context);
    return taken ? FilterSuccess : FilterBadFile;
}

VRSImageFilterError ImportPictureWith(VRSImageFilterReader reader, KTImageImporter::Progress progress, int32_t user,
                                      const char* path, HGLOBAL* dib) {
    if (!dib)
        return FilterBadArgument;
    VRSImageFilterEntry first = {};
    int16_t transparentIndex = -1;
    VRSImageFilterError status = RunImageFilter(reader, progress, user, path, first, transparentIndex);
    *dib = first.picture;
    return status;
}
