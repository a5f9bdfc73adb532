#pragma once
#include <cstdint>

#include <windows.h>

#include "imagefilters/VRSImageFilterError.h"
#include "vrsfile/KTGlobalBlock.h"
#include "vrsfile/KTPackedDib.h"

// The filters' one way to global memory: zero-filled movable blocks whose
// sizes are worked out in 64 bits from values that may come from a damaged
// file. Two limits hold. A block never exceeds the memory limit, the most one
// picture may take in the player (the loader refuses larger ones anyway):
// past it the request is out of memory. And a picture never exceeds what the
// rest of its file could fill at the format's best compression: past that the
// file is damaged, whatever its header claims, so a few bytes cannot make the
// filters ask for a large block.
class VRSFilterMemory {
public:
    static constexpr int64_t Limit = KTPackedDib::LargestPicture;
    // Told for a request that no input bounds (a read buffer, the result list).
    static constexpr int64_t Unbounded = INT64_MAX;

    // A block of size bytes: 102 when the size is not positive, passes the
    // limit, or the platform has no memory.
    static VRSImageFilterError Allocate(int64_t size, HGLOBAL& block);
    // A block of size bytes for a picture that the input can fill with at most
    // fillable bytes: the damaged status when the size is larger, else as
    // Allocate.
    static VRSImageFilterError Allocate(int64_t size, int64_t fillable, VRSImageFilterError damaged,
                                        HGLOBAL& block);
    // As above, the block taken over by an owner that holds it locked.
    static VRSImageFilterError Allocate(int64_t size, int64_t fillable, VRSImageFilterError damaged,
                                        KTGlobalBlock& block);

    // The largest size this thread's calls let past the input's bound since
    // the last ForgetRequests, granted or not: for tests that show that no
    // file drives a request larger than it warrants.
    static int64_t LargestRequest();
    static void ForgetRequests();
    // For tests of the out-of-memory paths, one at a time: the request on
    // this thread that follows the next count granted ones is refused as out
    // of memory, once; -1 (as at the start) refuses none.
    static void RefuseOneAfter(int32_t count);
};
