#pragma once

// What the processor offers the pixel loops. The player probes it once at
// start-up and sets it here; until then the loops take their plain forms,
// which give the same pixels.
class VRSProcessorFeatures {
public:
    static bool HasMMX() { return mmx; }
    static void SetMMX(bool available) { mmx = available; }

private:
    static inline bool mmx = false;
};
