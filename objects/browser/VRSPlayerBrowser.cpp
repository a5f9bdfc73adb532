/*
 * Copies the browser without its live state, then the embedded record.
 */
#include "objects/browser/VRSPlayerBrowser.h"

VRSPlayerBrowser::VRSPlayerBrowser(const VRSPlayerBrowser& other) : VRSBrowser(other) { record.CopyFrom(other.record); }
