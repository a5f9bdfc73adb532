#include "vrsfile/KTFile.h"

bool KTFile::IsSameFile(KTFile& other) {
    if (name != other.name)
        return false;
    int32_t ownSize = 0, ownTime = 0, otherSize = 0, otherTime = 0;
    if (!GetSizeAndTime(ownSize, ownTime) || !other.GetSizeAndTime(otherSize, otherTime))
        return false;
    return ownSize == otherSize && ownTime == otherTime;
}
