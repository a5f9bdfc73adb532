/*
 * Reads and copies the button's record: the hot-spot part, then flags, three picture codes, three
 * colours and the bevel width.
 */
#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "objects/controls/VRSButton.h"
#include "vrsfile/VRSCompiledFile.h"

VRSButton::VRSButtonProperties::VRSButtonProperties() = default;

VRSButton::VRSButtonProperties::~VRSButtonProperties() = default;

void VRSButton::VRSButtonProperties::Read(VRSCompiledFile& file) {
    VRSFolderScope entry(file);
    // Opened before the base reads, so that the hot-spot fields and the button's own come from the
    // same entry.
    entry.Open(VRSObjectCode::None(), VRSNextEntryKeyLength, false, true);
    VRSHotSpotProperties::Read(file);
    ReadField(file, buttonFlags);
    // The order of the lists is the order in the file; swapping two names would swap their values
    // without any error.
    for (VRSObjectCode* code : {&upPicture, &pressedPicture, &hoverPicture})
        ReadField(file, *code);
    for (COLORREF* colour : {&faceColour, &lightColour, &darkColour})
        ReadField(file, *colour);
    ReadField(file, bevelWidth);
}

void VRSButton::VRSButtonProperties::CopyFrom(const VRSObjectProperties& other) {
    // A record of another class changes only the hot-spot part.
    if (const auto* record = dynamic_cast<const VRSButtonProperties*>(&other)) {
        buttonFlags = record->buttonFlags;
        upPicture = record->upPicture;
        pressedPicture = record->pressedPicture;
        hoverPicture = record->hoverPicture;
        faceColour = record->faceColour;
        lightColour = record->lightColour;
        darkColour = record->darkColour;
        bevelWidth = record->bevelWidth;
    }
    VRSHotSpotProperties::CopyFrom(other);
}
