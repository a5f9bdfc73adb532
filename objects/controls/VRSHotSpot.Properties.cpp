/*
 * Reads the hot spot's input fields from an entry of its own, behind the graphical record's
 * fields, and copies them from record to record. The reads follow the file's field order, so they
 * can't be swapped.
 */
#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "objects/controls/VRSHotSpot.h"
#include "vrsfile/VRSCompiledFile.h"

VRSHotSpot::VRSHotSpotProperties::VRSHotSpotProperties() = default;

VRSHotSpot::VRSHotSpotProperties::~VRSHotSpotProperties() = default;

void VRSHotSpot::VRSHotSpotProperties::Read(VRSCompiledFile& file) {
    VRSFolderScope entry(file);
    entry.Open(VRSObjectCode::None(), VRSNextEntryKeyLength, false, true);
    VRSGraphicalObjectProperties::Read(file);
    ReadField(file, passThrough);
    cursor.Read(file);
    heldCursor.Read(file);
    // A record that ends before this field leaves autoRepeat false.
    ReadOptionalField(file, autoRepeat, false);
}

void VRSHotSpot::VRSHotSpotProperties::CopyFrom(const VRSObjectProperties& other) {
    // Another kind of record hands over only its graphical part.
    if (const auto* record = dynamic_cast<const VRSHotSpotProperties*>(&other)) {
        passThrough = record->passThrough;
        cursor.Assign(record->cursor);
        heldCursor.Assign(record->heldCursor);
        autoRepeat = record->autoRepeat;
    }
    VRSGraphicalObjectProperties::CopyFrom(other);
}
