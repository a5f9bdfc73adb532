#pragma once
// Images drawn through a graphics host whose resource manager serves one
// resource from memory, onto a black colour surface that is read back.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/VRSDIBResourceImage.h"
#include "graphics/VRSDrawContext.h"
#include "tests/support/MemoryResourceBlocks.h"
#include "tests/support/ResourceWriter.h"
#include "tests/support/TestBitmapDC.h"
#include "tests/support/TestGraphicsHost.h"

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Yellow = RGB(255, 255, 0);
constexpr COLORREF Magenta = RGB(255, 0, 255);
constexpr COLORREF Cyan = RGB(0, 255, 255);
const std::map<COLORREF, char> Legend = {{Red, 'R'},    {Green, 'G'},   {Blue, 'B'},
                                         {Yellow, 'Y'}, {Magenta, 'M'}, {Cyan, 'C'}};

// The surface with nothing drawn on it.
constexpr const char* Blank = "..........\n..........\n..........\n..........\n..........\n";

// The picture of most tests: R G B over Y M C.
inline std::vector<uint8_t> SixColours() { return Picture24({{Red, Green, Blue}, {Yellow, Magenta, Cyan}}); }

class ImageTestBase : public ::testing::Test {
protected:
    static constexpr int SurfaceWidth = 10, SurfaceHeight = 5;

    ImageTestBase() {
        host.blocks = &blocks;
        blocks.type = VRSResourceBlocks::PictureFile;
        blocks.bytes = SixColours();
    }
    void TearDown() override {
        image.reset();
        EXPECT_EQ(blocks.opened, 0) << "the last unlock closes the resource";
        EXPECT_EQ(blocks.locked, 0);
    }

    // A DIB image of the resource, locked.
    VRSDIBResourceImage& Locked(const VRSImageParameters& parameters) {
        image = std::make_unique<VRSDIBResourceImage>(MemoryResourceBlocks::Resource, parameters);
        EXPECT_TRUE(image->Lock());
        return *image;
    }
    std::string Drawn(VRSGfxImage& drawn, const VRSRect& destination,
                      const VRSRect& clip = {0, 0, SurfaceWidth, SurfaceHeight}) {
        EXPECT_TRUE(drawn.Draw(context, destination, clip));
        return surface.Picture(Legend);
    }

    TestGraphicsHost host;
    MemoryResourceBlocks blocks;
    TestBitmapDC surface{TestBitmapDC::Colour, SurfaceWidth, SurfaceHeight};
    VRSDrawContext context{surface.Get()};
    std::unique_ptr<VRSDIBResourceImage> image;
};

inline VRSImageParameters Laid(int32_t layout, bool keepAspect = false) {
    VRSImageParameters parameters;
    parameters.layout = layout;
    parameters.keepAspect = keepAspect;
    return parameters;
}

inline VRSImageParameters Keyed(int32_t transparency, COLORREF colourKey = Magenta, uint8_t paletteIndex = 0) {
    VRSImageParameters parameters = Laid(VRSLayoutOrigin);
    parameters.transparency = transparency;
    parameters.colourKey = colourKey;
    parameters.paletteIndex = paletteIndex;
    return parameters;
}
