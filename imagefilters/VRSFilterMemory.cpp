/*
 * Hands out global memory after checks whose order picks the status: the input's bound first, then
 * the refusal set for tests, then the memory limit. The request record and the refusal count are
 * shared by all overloads on a thread.
 */
#include "imagefilters/VRSFilterMemory.h"

namespace {
// Kept per thread: the filters may run on any thread, each read on one.
thread_local int64_t largestRequest = 0;
thread_local int32_t grantsLeft = -1;
} // namespace

VRSImageFilterError VRSFilterMemory::Allocate(int64_t size, HGLOBAL& block) {
    return Allocate(size, Unbounded, FilterBadFile, block);
}

VRSImageFilterError VRSFilterMemory::Allocate(int64_t size, int64_t fillable, VRSImageFilterError damaged,
                                              HGLOBAL& block) {
    block = nullptr;
    if (size > fillable)
        return damaged;
    // Recorded before any refusal below, so a request past the limit still shows.
    if (size > largestRequest)
        largestRequest = size;
    // After RefuseOneAfter(2) two requests take the count to 1 and 0; the third is refused and
    // leaves -1, which refuses none.
    if (grantsLeft >= 0 && grantsLeft-- == 0)
        return FilterNoMemory;
    if (size <= 0 || size > Limit)
        return FilterNoMemory;
    block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_T(size));
    return block ? FilterSuccess : FilterNoMemory;
}

VRSImageFilterError VRSFilterMemory::Allocate(int64_t size, int64_t fillable, VRSImageFilterError damaged,
                                              KTGlobalBlock& block) {
    HGLOBAL handle = nullptr;
    VRSImageFilterError status = Allocate(size, fillable, damaged, handle);
    if (status != FilterSuccess)
        return status;
    return block.Adopt(handle) ? FilterSuccess : FilterNoMemory;
}

int64_t VRSFilterMemory::LargestRequest() {
    return largestRequest;
}

void VRSFilterMemory::ForgetRequests() {
    largestRequest = 0;
}

void VRSFilterMemory::RefuseOneAfter(int32_t count) {
    grantsLeft = count;
}
