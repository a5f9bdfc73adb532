#include <algorithm>

#include "foundation/VRSFileException.h"
#include "foundation/VRSRecordFields.h"
#include "objects/graphical/VRSGraphicalObject.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

// A value out of 0..256 would blend with a weight beyond the whole and wrap
// the colours: it counts as the whole.
void ReadOpacity(VRSCompiledFile& file, uint16_t& opacity) {
    ReadOptionalField(file, opacity, VRSGraphicalObject::VRSGraphicalObjectProperties::Opaque);
    opacity = std::min(opacity, VRSGraphicalObject::VRSGraphicalObjectProperties::Opaque);
}

// A guarded i16 count, then that many codes, which are required. A negative
// count, or one that the rest of the record cannot hold, marks the record
// as damaged before anything is allocated for it.
void ReadCodeList(VRSCompiledFile& file, std::vector<VRSObjectCode>& list) {
    list.clear();
    int16_t count = 0;
    ReadOptionalField(file, count, 0);
    if (count < 0 || uint64_t(count) * VRSObjectCode::StoredSize > file.GetDataRemaining())
        throw VRSFileIncompleteReadException();
    list.resize(size_t(count));
    for (VRSObjectCode& code : list)
        ReadField(file, code);
}

// A coordinate or offset from the file, held within the limit so that the
// sums made of it cannot leave 32 bits.
void Bound(int32_t& value) {
    constexpr int32_t limit = VRSGraphicalObject::VRSGraphicalObjectProperties::CoordinateLimit;
    value = std::clamp(value, -limit, limit);
}

void ReadDesignRect(VRSCompiledFile& file, VRSRect& rect) {
    rect.Read(file);
    for (int32_t* side : {&rect.left, &rect.top, &rect.right, &rect.bottom})
        Bound(*side);
}

} // namespace

VRSGraphicalObject::VRSGraphicalObjectProperties::VRSGraphicalObjectProperties() = default;

VRSGraphicalObject::VRSGraphicalObjectProperties::~VRSGraphicalObjectProperties() = default;

// The data block and the entries alternate: the first byte, the two
// transitions and the events with their map in entries of their own, then
// the rest of the data block.
void VRSGraphicalObject::VRSGraphicalObjectProperties::Read(VRSCompiledFile& file) {
    ReadOptionalField(file, textPartSwitch, 0);
    showTransition.Read(file);
    hideTransition.Read(file);
    VRSObjectObjectProperties::Read(file);
    ReadDesignRect(file, designRect);
    uint8_t mode = 0;
    ReadField(file, mode);
    horizontalMode = mode;
    ReadField(file, mode);
    verticalMode = mode;
    ReadAppearance(file);
    ReadDragAndDrop(file);
    imageParameters.Read(file);
    ReadOptionalField(file, autoHideDelay, -1);
    ReadOptionalField(file, blockingTransitions, false);
}

void VRSGraphicalObject::VRSGraphicalObjectProperties::ReadAppearance(VRSCompiledFile& file) {
    ReadOpacity(file, opacity);
    for (uint32_t& value : surfaceValues)
        ReadOptionalField(file, value, 0);
    ReadOptionalField(file, surfaceSwitch, 0);
    for (VRSObjectCode* code : {&showAnimation, &hideAnimation, &pageShownAnimation})
        ReadOptionalField(file, *code, VRSObjectCode(0, 0, 0));
    ReadOptionalField(file, visibleAtStart, true);
    ReadOptionalField(file, autoShowDelay, -1);
    ReadIntPair(file, shadowX, shadowY);
    Bound(shadowX);
    Bound(shadowY);
    ReadOptionalField(file, shadowColour, 0);
    ReadOpacity(file, shadowOpacity);
}

void VRSGraphicalObject::VRSGraphicalObjectProperties::ReadDragAndDrop(VRSCompiledFile& file) {
    ReadOptionalField(file, draggable, false);
    if (draggable)
        ReadOptionalField(file, returnTime, 1000);
    ReadOptionalField(file, acceptsDrops, false);
    ReadOptionalField(file, imageCode, VRSObjectCode(0, 0, 0));
    ReadCodeList(file, acceptedObjects);
    ReadCodeList(file, allowedTargets);
}

void VRSGraphicalObject::VRSGraphicalObjectProperties::CopyFrom(const VRSObjectProperties& other) {
    if (const auto* record = dynamic_cast<const VRSGraphicalObjectProperties*>(&other)) {
        textPartSwitch = record->textPartSwitch;
        showTransition = record->showTransition;
        hideTransition = record->hideTransition;
        designRect = record->designRect;
        horizontalMode = record->horizontalMode;
        verticalMode = record->verticalMode;
        opacity = record->opacity;
        surfaceValues = record->surfaceValues;
        surfaceSwitch = record->surfaceSwitch;
        showAnimation = record->showAnimation;
        hideAnimation = record->hideAnimation;
        pageShownAnimation = record->pageShownAnimation;
        visibleAtStart = record->visibleAtStart;
        autoShowDelay = record->autoShowDelay;
        shadowX = record->shadowX;
        shadowY = record->shadowY;
        shadowColour = record->shadowColour;
        shadowOpacity = record->shadowOpacity;
        draggable = record->draggable;
        returnTime = record->returnTime;
        acceptsDrops = record->acceptsDrops;
        imageCode = record->imageCode;
        acceptedObjects = record->acceptedObjects;
        allowedTargets = record->allowedTargets;
        imageParameters.Assign(record->imageParameters);
        autoHideDelay = record->autoHideDelay;
        blockingTransitions = record->blockingTransitions;
    }
    VRSObjectObjectProperties::CopyFrom(other);
}
