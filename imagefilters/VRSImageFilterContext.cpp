/*
 * Small checks and conversions over the filter context, which keep no state of their own.
 */
#include "imagefilters/VRSImageFilterContext.h"

#include <cstring>

VRSImageFilterError FilterCheckContext(const VRSImageFilterContext* context) {
    return context && context->size == VRSImageFilterContext::RecordSize ? FilterSuccess : FilterBadArgument;
}

VRSImageFilterError FilterCheckPath(const VRSImageFilterContext& context) {
    // The search stops at the field's end, where strlen would run on without a terminator.
    bool terminated = std::memchr(context.path, 0, sizeof(context.path)) != nullptr;
    return terminated && context.path[0] ? FilterSuccess : FilterBadArgument;
}

bool FilterReportProgress(VRSImageFilterContext& context, int32_t done) {
    context.progress.done = done;
    context.progress.total = 100;
    return context.callback && context.callback(&context.progress) != 0;
}

int32_t FilterColourCount(int32_t bits) {
    if (bits < 0)
        return 0;
    // Bits of 8 give 256; from 31 on the power no longer fits an int32.
    return bits >= 31 ? INT32_MAX : int32_t(1) << bits;
}

int32_t FilterSaturated(int64_t value) {
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int32_t(value);
}
