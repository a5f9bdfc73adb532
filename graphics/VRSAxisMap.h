#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

// One axis of a copy from a source range into a destination range, each
// destination pixel taking the nearest source pixel (the same offset when
// the lengths agree). Offsets [first, end) of the destination are kept.
class VRSAxisMap {
public:
    VRSAxisMap(int32_t sourceStart, int32_t sourceLength, int32_t destinationStart, int32_t destinationLength)
        : sourceStart(sourceStart), sourceLength(sourceLength), destinationStart(destinationStart),
          destinationLength(destinationLength), first(0), end(std::max(destinationLength, 0)) {}

    int32_t Source(int32_t offset) const {
        if (sourceLength == destinationLength)
            return sourceStart + offset;
        return sourceStart + static_cast<int32_t>(int64_t(offset) * sourceLength / destinationLength);
    }
    int32_t Destination(int32_t offset) const { return destinationStart + offset; }
    // Keeps the offsets whose destination lies in [low, high).
    void KeepDestinationIn(int32_t low, int32_t high) {
        first = static_cast<int32_t>(std::max<int64_t>(first, int64_t(low) - destinationStart));
        end = static_cast<int32_t>(std::min<int64_t>(end, int64_t(high) - destinationStart));
    }
    // Keeps the offsets whose source lies in [low, high); the source grows
    // with the offset, so what is kept stays one run.
    void KeepSourceIn(int32_t low, int32_t high) {
        while (first < end && Source(first) < low)
            ++first;
        while (end > first && Source(end - 1) >= high)
            --end;
    }
    int32_t First() const { return first; }
    int32_t Count() const { return std::max(end - first, 0); }
    bool Stretches() const { return sourceLength != destinationLength; }
    // The sources of the kept offsets, counted from a lock's edge.
    std::vector<int32_t> SourcesFrom(int32_t edge) const {
        std::vector<int32_t> sources;
        for (int32_t offset = first; offset < end; ++offset)
            sources.push_back(Source(offset) - edge);
        return sources;
    }

private:
    int32_t sourceStart, sourceLength, destinationStart, destinationLength;
    int32_t first, end;
};
