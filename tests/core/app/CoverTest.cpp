#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <windows.h>

#include "core/app/VRSCover.h"

namespace {

// A cover's header with a full 256-entry table behind it, of which the
// header names `used`: entry i is (i, 255 - i, 7), and the entries past those
// named hold white, as the pixels after a short table would.
std::vector<uint8_t> Cover(uint16_t bitCount, uint32_t used) {
    std::vector<uint8_t> bytes(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 4;
    header.biHeight = 4;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    header.biClrUsed = used;
    std::memcpy(bytes.data(), &header, sizeof header);
    auto* table = reinterpret_cast<RGBQUAD*>(bytes.data() + sizeof header);
    const uint32_t named = used == 0 ? 256 : used;
    for (uint32_t i = 0; i < 256; ++i)
        table[i] = i < named ? RGBQUAD{uint8_t(i), uint8_t(255 - i), 7, 0} : RGBQUAD{255, 255, 255, 0};
    return bytes;
}

TEST(CoverPalette, TakesTheColoursTheCoversTableHolds) {
    const struct {
        const char* name;
        uint16_t bitCount;
        uint32_t used;
        int32_t count;
        bool ownColours;
    } cases[] = {
        {"a 16-colour cover", 8, 16, 16, true},
        {"a full table", 8, 0, 256, true},
        {"a table that claims more than 256", 8, 300, 256, true},
        {"a 24-bit cover takes the built-in palette", 24, 0, 256, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> cover = Cover(c.bitCount, c.used);
        const std::unique_ptr<VRSPalette> palette(
            VRSCover::MakePalette(reinterpret_cast<const BITMAPINFOHEADER*>(cover.data())));
        ASSERT_TRUE(palette->IsValid());
        ASSERT_EQ(palette->GetCount(), c.count);
        const VRSPaletteColour& last = palette->GetColourTable()[c.count - 1];
        const uint8_t i = uint8_t(c.count - 1);
        EXPECT_EQ(last == (VRSPaletteColour{i, uint8_t(255 - i), 7, 0}), c.ownColours);
    }
}

TEST(Cover, IsCentredOnTheScreenByWholeHalves) {
    const struct {
        int32_t width, height, screenWidth, screenHeight;
        VRSRect place;
    } cases[] = {
        {640, 480, 800, 600, {80, 60, 720, 540}},
        {3, 5, 10, 10, {4, 3, 7, 8}},
        {900, 700, 800, 600, {-50, -50, 850, 650}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VRSCover::Place(c.width, c.height, c.screenWidth, c.screenHeight), c.place);
}

// The rule the page's release and the main loop's pass share: more than
// two seconds since the cover appeared.
TEST(Cover, HasShownLongEnoughOnlyPastTwoSeconds) {
    const struct {
        uint32_t shownAt, now;
        bool longEnough;
    } cases[] = {
        {0, 500, false},
        {0, 2000, false},
        {0, 2001, true},
        {0, 3000, true},
        {0xFFFFFF00u, 1000, false}, // across the clock's wrap: 1256 ms
        {0xFFFFFF00u, 1800, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VRSCover::HasShownLongEnough(c.shownAt, c.now), c.longEnough) << c.shownAt << " " << c.now;
}

} // namespace
