/*
 * Copies a button; its embedded record needs a CopyFrom of its own.
 */
#include "objects/controls/VRSPlayerButton.h"

VRSPlayerButton::VRSPlayerButton(const VRSPlayerButton& other) : VRSButton(other) {
    record.CopyFrom(other.record);
}
