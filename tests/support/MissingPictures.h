#pragma once
// The ways a page object is left without the picture its record names, for
// the tests of the objects that show pictures: its code names no resource
// object among its children, or the resource object's stored picture is cut
// short, lies in a slot that holds nothing, or is of a type that shows no
// picture. The test names the slots of its publication.
//
//   INSTANTIATE_TEST_SUITE_P(Table, Missing, testing::ValuesIn(MissingPictureCases(1, 2, 3)), ...);
#include <cstdint>
#include <vector>

#include "core/resources/VRSResourceManager.h"

struct MissingPictureCase {
    const char* name;
    int32_t slot;
    int32_t type;
    bool namesAChild; // false: the code names another object than the resource child
};

inline std::vector<MissingPictureCase> MissingPictureCases(int32_t pictureSlot, int32_t cutSlot, int32_t unusedSlot) {
    return {
        {"NoSuchChild", pictureSlot, VRSResourceManager::PictureFile, false},
        {"PictureCutShort", cutSlot, VRSResourceManager::PictureFile, true},
        {"SlotNotStored", unusedSlot, VRSResourceManager::PictureFile, true},
        {"TypeWithoutPicture", pictureSlot, VRSResourceManager::WaveSound, true},
    };
}
