/*
 * Reads a border's fields from its compiled record in stored order, after the graphical part, with
 * a default for each one missing, and copies them between records.
 */
#include "foundation/VRSRecordFields.h"
#include "objects/pictures/VRSBorder.h"
#include "vrsfile/VRSCompiledFile.h"

void VRSBorder::VRSBorderProperties::Read(VRSCompiledFile& file) {
    VRSGraphicalObjectProperties::Read(file);
    uint8_t storedStyle = NoBorder;
    ReadOptionalField(file, storedStyle, uint8_t(NoBorder));
    style = storedStyle;
    ReadOptionalField(file, width, 0);
    ReadOptionalField(file, radius, 0);
    ReadOptionalField(file, colour1, RGB(0, 0, 0));
    ReadOptionalField(file, colour2, RGB(0, 0, 0));
    ReadOptionalField(file, edgeOpacity, Opaque);
    // All zeros is the code MakePicture takes as no picture, so a picture outline without this
    // field draws nothing.
    if (!ReadOptional([&] { ReadField(file, picture); }))
        picture = VRSObjectCode(0, 0, 0);
}

// A source that is no border record leaves the border fields unchanged; the base class still gets
// it.
void VRSBorder::VRSBorderProperties::CopyFrom(const VRSObjectProperties& other) {
    if (const auto* record = dynamic_cast<const VRSBorderProperties*>(&other)) {
        style = record->style;
        width = record->width;
        radius = record->radius;
        colour1 = record->colour1;
        colour2 = record->colour2;
        edgeOpacity = record->edgeOpacity;
        picture = record->picture;
    }
    VRSGraphicalObjectProperties::CopyFrom(other);
}
