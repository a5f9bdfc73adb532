#include "core/publication/VRSPage.h"

#include "foundation/KTLittleEndian.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

// The design rectangle is one field of four i32: a record that ends inside it
// lacks it as a whole.
void ReadWholeRect(VRSCompiledFile& file, VRSRect& rect) {
    uint8_t bytes[16];
    file.ReadExact(bytes, sizeof bytes);
    rect.Set(int32_t(LoadLittleEndian32(bytes)), int32_t(LoadLittleEndian32(bytes + 4)),
             int32_t(LoadLittleEndian32(bytes + 8)), int32_t(LoadLittleEndian32(bytes + 12)));
}

} // namespace

// The data block and the entries alternate: the head fields, the two
// transitions, the sound flags, then the events and the event map.
void VRSPage::VRSPageProperties::Read(VRSCompiledFile& file) {
    ReadHead(file);
    transitionIn.Read(file);
    transitionOut.Read(file);
    ReadOptionalField(file, soundStopFlags, 0);
    events.Read(file);
    eventMap.Read(file);
}

void VRSPage::VRSPageProperties::ReadHead(VRSCompiledFile& file) {
    ReadOptionalField(file, backgroundColour, DefaultColour);
    ReadWholeRect(file, pageRect);
    ReadField(file, name);
    ReadOptionalField(file, autoAdvanceDelay, NoAutoAdvance);
    if (autoAdvanceDelay == NoAutoAdvance)
        autoAdvanceTarget = VRSObjectCode(0, 0, 0);
    else
        ReadOptionalField(file, autoAdvanceTarget, VRSObjectCode(0, 0, 0));
}

VRSObjectProperties* VRSPage::VRSPageProperties::Clone() const {
    VRSPageProperties* copy = new VRSPageProperties;
    copy->CopyFrom(*this);
    return copy;
}

void VRSPage::VRSPageProperties::CopyFrom(const VRSObjectProperties& other) {
    const VRSPageProperties* source = dynamic_cast<const VRSPageProperties*>(&other);
    if (!source || source == this)
        return;
    backgroundColour = source->backgroundColour;
    pageRect = source->pageRect;
    name = source->name;
    autoAdvanceDelay = source->autoAdvanceDelay;
    autoAdvanceTarget = source->autoAdvanceTarget;
    transitionIn = source->transitionIn;
    transitionOut = source->transitionOut;
    soundStopFlags = source->soundStopFlags;
    events.CopyFrom(source->events);
    eventMap.CopyFrom(source->eventMap);
}
