/*
 * Copies a sound action and reads only the stored fields that belong to its action code. The base
 * fields must be read first, because the switch depends on the action code.
 */
#include "core/behaviour/VRSSoundObjectAction.h"

#include "core/behaviour/VRSActionCodes.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSSoundObjectAction::~VRSSoundObjectAction() = default;

VRSSoundObjectAction* VRSSoundObjectAction::Clone() const { return new VRSSoundObjectAction(*this); }

void VRSSoundObjectAction::ReadFields(VRSCompiledFile& file) {
    VRSObjectAction::ReadFields(file);
    switch (GetActionCode()) {
    case VRSActionCode::Play:
        ReadOptionalField(file, from, 0);
        ReadOptionalField(file, to, ToTheEnd);
        ReadOptionalField(file, loops, 0);
        break;
    case VRSActionCode::Stop:
        ReadOptionalField(file, fade, 0);
        ReadOptionalField(file, channels, AllChannels);
        break;
    case VRSActionCode::SetVolume:
        // With all four fields missing, this gives volume 100, absolute, without a fade, on
        // channels 1 + 2 + 4 = 7.
        ReadOptionalField(file, relative, 0);
        ReadOptionalField(file, volume, 100);
        ReadOptionalField(file, fade, 0);
        ReadOptionalField(file, channels, AllChannels);
        break;
    default:
        break;
    }
}
