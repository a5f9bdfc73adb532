#pragma once

// Switches the system's font smoothing off for the owner's lifetime and puts
// back the setting it found, also when what it guards raises. The setting
// is changed for the session only, never in the user's profile.
class VRSFontSmoothingOff {
public:
    VRSFontSmoothingOff();
    VRSFontSmoothingOff(const VRSFontSmoothingOff&) = delete;
    VRSFontSmoothingOff& operator=(const VRSFontSmoothingOff&) = delete;
    ~VRSFontSmoothingOff();

    // The system's setting now.
    static bool IsSystemSmoothing();

private:
    bool wasOn;
};
