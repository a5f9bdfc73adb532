/*
 * Reads a video's settings from the compiled file and copies them between records, the hot spot
 * part included.
 */
#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "objects/motion/VRSVideo.h"
#include "vrsfile/VRSCompiledFile.h"

VRSVideo::VRSVideoProperties::VRSVideoProperties() = default;

VRSVideo::VRSVideoProperties::~VRSVideoProperties() = default;

void VRSVideo::VRSVideoProperties::Read(VRSCompiledFile& file) {
    VRSFolderScope entry(file);
    entry.Open(VRSObjectCode::None(), VRSNextEntryKeyLength, false, true);
    VRSHotSpotProperties::Read(file);
    // Fields are read in stored order after the base part, so this order is part of the file
    // format.
    ReadField(file, videoFlags);
    ReadField(file, repeat);
    ReadField(file, keyColour);
    ReadOptionalField(file, noSound, 0);
}

void VRSVideo::VRSVideoProperties::CopyFrom(const VRSObjectProperties& other) {
    // A record of another type leaves the video fields unchanged.
    if (const auto* record = dynamic_cast<const VRSVideoProperties*>(&other)) {
        videoFlags = record->videoFlags;
        repeat = record->repeat;
        keyColour = record->keyColour;
        noSound = record->noSound;
    }
    VRSHotSpotProperties::CopyFrom(other);
}
