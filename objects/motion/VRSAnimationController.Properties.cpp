#include <algorithm>

#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "objects/motion/VRSAnimationController.h"
#include "objects/graphical/VRSGraphicalObject.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

// x and y (i32 each), the segment's milliseconds and the value (u16 each).
constexpr uint32_t StoredEntrySize = 12;

// A point from the file, held within the limit of the graphical record's
// coordinates, so that the centred rects made from it stay within 32 bits.
int32_t Bounded(int32_t coordinate) {
    constexpr int32_t limit = VRSGraphicalObject::VRSGraphicalObjectProperties::CoordinateLimit;
    return std::clamp(coordinate, -limit, limit);
}

} // namespace

void VRSAnimationController::VRSAnimationControllerProperties::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(GetCode(), VRSObjectKeyLength, false, true);
    VRSObjectObjectProperties::Read(file);
    uint32_t count = 0;
    ReadOptionalField(file, count, 0u);
    path.Clear();
    for (uint32_t i = 0; i < count && file.GetDataRemaining() >= StoredEntrySize; ++i) {
        VRSAnimationPath::Entry entry;
        ReadField(file, entry.x);
        ReadField(file, entry.y);
        ReadField(file, entry.segmentMs);
        ReadField(file, entry.value);
        entry.x = Bounded(entry.x);
        entry.y = Bounded(entry.y);
        path.Append(entry);
    }
    ReadField(file, kind);
    ReadField(file, speed);
    ReadField(file, flyInAngle);
    ReadField(file, flyOutAngle);
    ReadField(file, bounceLimit);
    ReadField(file, flyInMs);
    ReadField(file, flyOutMs);
}

void VRSAnimationController::VRSAnimationControllerProperties::CopyFrom(const VRSObjectProperties& other) {
    if (const auto* record = dynamic_cast<const VRSAnimationControllerProperties*>(&other)) {
        path = record->path;
        kind = record->kind;
        speed = record->speed;
        flyInAngle = record->flyInAngle;
        flyOutAngle = record->flyOutAngle;
        bounceLimit = record->bounceLimit;
        flyInMs = record->flyInMs;
        flyOutMs = record->flyOutMs;
    }
    VRSObjectObjectProperties::CopyFrom(other);
}
