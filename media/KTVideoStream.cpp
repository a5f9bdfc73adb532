#include "media/KTVideoStream.h"

#include <algorithm>
#include <limits>

int32_t KTVideoStream::FrameDuration(int64_t microseconds) {
    return int32_t(std::clamp<int64_t>(microseconds, ShortestFrame, std::numeric_limits<int32_t>::max()));
}
