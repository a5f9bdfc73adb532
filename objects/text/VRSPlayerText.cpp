/*
 * Copies a text object together with its embedded properties record.
 */
#include "objects/text/VRSPlayerText.h"

VRSPlayerText::VRSPlayerText(const VRSPlayerText& other) : VRSText(other) {
    record.CopyFrom(other.record);
}
