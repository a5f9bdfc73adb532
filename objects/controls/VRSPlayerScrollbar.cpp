/*
 * Copies a scroll bar; its embedded record is copied separately.
 */
#include "objects/controls/VRSPlayerScrollbar.h"

VRSPlayerScrollbar::VRSPlayerScrollbar(const VRSPlayerScrollbar& other) : VRSScrollbar(other) {
    record.CopyFrom(other.record);
}
