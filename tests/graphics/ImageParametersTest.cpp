#include <gtest/gtest.h>

#include "graphics/VRSImageParameters.h"
#include "tests/support/TestPublication.h"

namespace {

TEST(VRSImageParameters, DefaultsShowTheWholePictureStretchedKeepingItsAspect) {
    const VRSImageParameters parameters;
    EXPECT_EQ(parameters.sourceRect, VRSRect(0, 0, -1, -1));
    EXPECT_EQ(parameters.layout, VRSLayoutStretch);
    EXPECT_EQ(parameters.transparency, VRSTransparencyNone);
    EXPECT_EQ(parameters.paletteIndex, 0);
    EXPECT_EQ(parameters.colourKey, RGB(255, 0, 255));
    EXPECT_EQ(parameters.keepAspect, 1);
}

struct StoredCase {
    const char* name;
    uint8_t transparency;
    std::vector<uint8_t> keyBytes; // between the transparency and keep aspect
    COLORREF colourKey;
    uint8_t paletteIndex;
};

// The colour key is stored only with transparency 1, the palette index only
// with transparency 2; the byte after them is keep aspect.
TEST(VRSImageParameters, ReadTakesTheKeyTheTransparencyNames) {
    const StoredCase cases[] = {
        {"none", 0, {}, RGB(255, 0, 255), 0},
        {"colour key", 1, {0x11, 0x22, 0x33, 0x00}, RGB(0x11, 0x22, 0x33), 0},
        {"palette index", 2, {0x07}, RGB(255, 0, 255), 7},
        {"another value", 5, {}, RGB(255, 0, 255), 0},
    };
    for (const StoredCase& test : cases) {
        SCOPED_TRACE(test.name);
        PublicationWriter pub;
        auto& data = pub.Slot(0).Data().Rect(1, 2, 30, 40).U8(3).U8(test.transparency);
        data.Bytes(test.keyBytes.data(), test.keyBytes.size()).U8(0);
        TestPublication file(pub);
        file.Open(SlotKey(0));
        VRSImageParameters parameters;
        parameters.Read(file.File());
        EXPECT_EQ(parameters.sourceRect, VRSRect(1, 2, 30, 40));
        EXPECT_EQ(parameters.layout, 3);
        EXPECT_EQ(parameters.transparency, test.transparency);
        EXPECT_EQ(parameters.colourKey, test.colourKey);
        EXPECT_EQ(parameters.paletteIndex, test.paletteIndex);
        EXPECT_EQ(parameters.keepAspect, 0);
    }
}

TEST(VRSImageParameters, ARecordThatEndsBeforeTheBytesRaises) {
    PublicationWriter pub;
    pub.Slot(0).Data().Rect(1, 2, 30, 40).U8(0).U8(1).U8(0x11);
    TestPublication file(pub);
    file.Open(SlotKey(0));
    VRSImageParameters parameters;
    EXPECT_THROW(parameters.Read(file.File()), VRSFileNonFatalException);
}

TEST(VRSImageParameters, AssignCopiesEveryField) {
    VRSImageParameters other;
    other.sourceRect = {1, 2, 3, 4};
    other.layout = VRSLayoutTile;
    other.transparency = VRSTransparencyPaletteIndex;
    other.paletteIndex = 9;
    other.colourKey = RGB(1, 2, 3);
    other.keepAspect = 0;
    VRSImageParameters parameters;
    parameters.Assign(other);
    EXPECT_EQ(parameters.sourceRect, other.sourceRect);
    EXPECT_EQ(std::vector<int32_t>({parameters.layout, parameters.transparency, parameters.paletteIndex,
                                    int32_t(parameters.colourKey), parameters.keepAspect}),
              std::vector<int32_t>({VRSLayoutTile, VRSTransparencyPaletteIndex, 9, int32_t(RGB(1, 2, 3)), 0}));
}

} // namespace
