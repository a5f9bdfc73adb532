#pragma once
// The stored record of an animation controller, written into the
// controller's folder: a folder of its own keyed by the 8-byte code
// {0,0,0}, holding the (empty) event list and event map as its first two
// entries and the fields in its data block. `storedFields` cuts the data
// block after that field: 3 (the count and the points) to 10; 2 leaves the
// block empty. `pathCount` stores another count than the points written.
//
//   AnimationFields f;
//   f.path = {{0, 0, 0}, {100, 0, 1000}};
//   WriteAnimationRecord(writer.Slot(0).Object(0, 9, 1), f);
#include <cstdint>
#include <optional>
#include <vector>

#include "tests/support/PublicationWriter.h"

struct AnimationFields {
    struct Point {
        int32_t x, y;
        uint16_t segmentMs = 0;
        uint16_t value = 0;
    };

    std::vector<Point> path;
    std::optional<uint32_t> pathCount; // none: the number of points
    uint8_t kind = 0;
    int16_t speed = 1;
    int16_t flyInAngle = 0;
    int16_t flyOutAngle = 0;
    int16_t bounceLimit = -1;
    uint16_t flyInMs = 1000;
    uint16_t flyOutMs = 1000;

    int storedFields = 10;
};

void WriteAnimationRecord(FolderWriter& controller, const AnimationFields& fields);
