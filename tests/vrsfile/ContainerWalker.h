#pragma once
// WalkContainer reads a whole container the way record readers do: every
// top-level slot below 16, every child folder (by the keys the enumeration
// gives, or with key length 0 by taking entries in turn), every data block to
// its end. A folder that fails to open, for any reason, is passed over (a key
// of the wrong length opens folders at the wrong place, and the walk should
// go on to their siblings); any other exception ends the walk and reaches the
// caller.
#include <cstdint>

class VRSCompiledFile;

struct WalkSummary {
    int folders = 0;
    uint64_t dataBytes = 0;
};

WalkSummary WalkContainer(VRSCompiledFile& file, uint32_t keyLength, bool inMemory);
