#include "tests/support/CursorWriter.h"

#include "tests/support/ByteEdits.h"

namespace {

constexpr int32_t Side = 32;
constexpr uint32_t PlaneBytes = Side * Side / 8;
constexpr uint32_t DirectoryBytes = 6 + 16;
constexpr uint32_t HeaderBytes = 40;
constexpr uint32_t PaletteBytes = 2 * 4;
constexpr uint32_t ImageBytes = HeaderBytes + PaletteBytes + 2 * PlaneBytes;

// The colour plane: 0 (black) everywhere; the mask plane: 0 (drawn) in the
// square from 8 to 24 on both axes, 1 (transparent) around it.
void AppendPlanes(std::vector<uint8_t>& bytes) {
    bytes.insert(bytes.end(), PlaneBytes, 0x00);
    for (int32_t row = 0; row < Side; ++row) {
        const bool inSquare = row >= 8 && row < 24;
        const uint8_t rowBytes[4] = {0xFF, uint8_t(inSquare ? 0x00 : 0xFF), uint8_t(inSquare ? 0x00 : 0xFF), 0xFF};
        bytes.insert(bytes.end(), rowBytes, rowBytes + 4);
    }
}

} // namespace

std::vector<uint8_t> CursorFile(uint16_t hotX, uint16_t hotY) {
    std::vector<uint8_t> bytes;
    Append16(bytes, 0); // reserved
    Append16(bytes, 2); // a cursor
    Append16(bytes, 1); // one image
    bytes.insert(bytes.end(), {uint8_t(Side), uint8_t(Side), 0, 0});
    Append16(bytes, hotX);
    Append16(bytes, hotY);
    Append32(bytes, ImageBytes);
    Append32(bytes, DirectoryBytes);
    // The image's header: twice the height, for the colour and mask planes.
    Append32(bytes, HeaderBytes);
    Append32(bytes, Side);
    Append32(bytes, 2 * Side);
    Append16(bytes, 1);
    Append16(bytes, 1);
    for (int32_t field = 0; field < 6; ++field)
        Append32(bytes, field == 1 ? 2 * PlaneBytes : 0);
    Append32(bytes, 0x00000000); // palette: black, white
    Append32(bytes, 0x00FFFFFF);
    AppendPlanes(bytes);
    return bytes;
}
