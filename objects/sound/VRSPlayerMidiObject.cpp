/*
 * Gives a copied MIDI object its own record, filled after the base copy.
 */
#include "objects/sound/VRSPlayerMidiObject.h"

VRSPlayerMidiObject::VRSPlayerMidiObject(const VRSPlayerMidiObject& other) : VRSMidiObject(other) {
    record.CopyFrom(other.record);
}
