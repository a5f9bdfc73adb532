/*
 * Copies a video; the base copy leaves the record to this class.
 */
#include "objects/motion/VRSPlayerVideo.h"

VRSPlayerVideo::VRSPlayerVideo(const VRSPlayerVideo& other) : VRSVideo(other) { record.CopyFrom(other.record); }
