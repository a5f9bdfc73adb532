#include "objects/VRSPlayerVideo.h"

VRSPlayerVideo::VRSPlayerVideo(const VRSPlayerVideo& other) : VRSVideo(other) { record.CopyFrom(other.record); }
