#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <windows.h>

#include "core/app/VRSPlayerApp.h"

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

TEST(PreviewPalette, TakesTheColoursTheCoversTableHolds) {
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
            VRSPlayerApp::MakePreviewPalette(reinterpret_cast<const BITMAPINFOHEADER*>(cover.data())));
        ASSERT_TRUE(palette->IsValid());
        ASSERT_EQ(palette->GetCount(), c.count);
        const VRSPaletteColour& last = palette->GetColourTable()[c.count - 1];
        const uint8_t i = uint8_t(c.count - 1);
        EXPECT_EQ(last == (VRSPaletteColour{i, uint8_t(255 - i), 7, 0}), c.ownColours);
    }
}

} // namespace
