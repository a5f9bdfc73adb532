/*
 * Reads the scroll bar's own fields, each of them optional, and then the hot-spot record, which
 * opens an entry of its own. CopyFrom takes the same fields over from another scroll bar record.
 */
#include "foundation/VRSRecordFields.h"
#include "objects/controls/VRSScrollbar.h"
#include "vrsfile/VRSCompiledFile.h"

VRSScrollbar::VRSScrollbarProperties::VRSScrollbarProperties() = default;

VRSScrollbar::VRSScrollbarProperties::~VRSScrollbarProperties() = default;

void VRSScrollbar::VRSScrollbarProperties::Read(VRSCompiledFile& file) {
    const VRSObjectCode none(0, 0, 0);
    ReadOptionalField(file, target, none);
    ReadOptionalField(file, vertical, 1);
    ReadOptionalField(file, upButton, none);
    ReadOptionalField(file, downButton, none);
    // Older files hold four more codes between the buttons and the thumb. They are read and
    // dropped, or the first of them would be taken for the thumb.
    if (file.GetVersion() <= LegacyCodesVersion) {
        for (int legacy = 0; legacy < 4; ++legacy) {
            VRSObjectCode skipped;
            ReadOptional([&] { ReadField(file, skipped); });
        }
    }
    ReadOptionalField(file, thumb, none);
    ReadOptionalField(file, track, none);
    // Without stored ratios a page is a tenth of the whole, at the top.
    ReadOptionalField(file, pageRatio, 0.1);
    ReadOptionalField(file, positionRatio, 0.0);
    ReadOptionalField(file, frame, 0);
    ReadOptionalField(file, proportionalThumb, 1);
    VRSHotSpotProperties::Read(file);
}

void VRSScrollbar::VRSScrollbarProperties::CopyFrom(const VRSObjectProperties& other) {
    // From another kind of record only the hot-spot part is copied.
    if (const auto* record = dynamic_cast<const VRSScrollbarProperties*>(&other)) {
        target = record->target;
        vertical = record->vertical;
        upButton = record->upButton;
        downButton = record->downButton;
        thumb = record->thumb;
        track = record->track;
        pageRatio = record->pageRatio;
        positionRatio = record->positionRatio;
        frame = record->frame;
        proportionalThumb = record->proportionalThumb;
    }
    VRSHotSpotProperties::CopyFrom(other);
}
