/*
 * Holds what the interpreter knows between elements: the open file with its read buffer, the
 * drawing attributes and the colour table. Blocks are read one at a time into the buffer, and the
 * colour functions decode values from the separate parameter buffer, using the precisions and
 * value extents kept in the state. Those functions do not check lengths themselves, so the
 * parameters must be complete before they are called.
 */
#include "imagefilters/VRSCgmState.h"

#include <cstring>

namespace {

// What the standard gives before any element sets them: the asterisk in
// black, a hundredth of the default extent across.
constexpr int FirstMarkerType = 3;
constexpr int FirstMarkerSize = 327;
constexpr int DefaultExtent = 32767;

// Sizes are in bytes, high byte first: 0x12 0x34 with size 2 gives 0x1234. A size other than 2
// reads a single byte.
uint32_t ReadUnsigned(const VRSCgmState& state, int offset, int size) {
    const uint8_t* at = state.parameters.data() + offset;
    return size == 2 ? uint32_t(at[0] << 8 | at[1]) : at[0];
}

} // namespace

VRSCgmState::VRSCgmState()
    : colourTable(256, UnsetColour), parameters(BlockSize), readBuffer(BlockSize),
      vdcExtent{0, 0, DefaultExtent, DefaultExtent}, clip{0, 0, DefaultExtent, DefaultExtent},
      markerSize(FirstMarkerSize), markerType(FirstMarkerType) {
    font.lfWeight = FW_NORMAL;
    std::strcpy(font.lfFaceName, "Arial");
    ResetCgmState(*this);
}

VRSCgmState::~VRSCgmState() {
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

// Meant to be called once per state, since a second call would overwrite the handle the destructor
// closes. If only the size query fails, the destructor still closes the file.
bool VRSCgmState::Open(const char* path) {
    file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER size = {};
    if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &size))
        return false;
    fileSize = size.QuadPart;
    return true;
}

// Leaves the colour table, VDC extent, clip rectangle, marker, font face and font weight as they
// are; the constructor sets those itself.
void ResetCgmState(VRSCgmState& state) {
    state.colourSelectionMode = 1;
    state.linePen = {PS_SOLID, {1, 0}, RGB(0, 0, 0)};
    // Copies the line pen, so it has to follow the line above.
    state.edgePen = state.linePen;
    state.lineColourGiven = state.edgeColourGiven = state.fillColourGiven = state.textColourGiven = false;
    state.edgeVisible = false;
    state.clipActive = false;
    state.textColour = RGB(0, 0, 0);
    state.defaultColour = RGB(255, 255, 255);
    state.characterSpacing = 0;
    state.scale = 1;
    state.fill = {BS_SOLID, RGB(0, 0, 0), 0};
    state.font.lfHeight = 12;
    state.font.lfEscapement = 0;
    state.font.lfOrientation = 0;
    state.font.lfOutPrecision = OUT_TT_PRECIS;
    state.font.lfClipPrecision = CLIP_LH_ANGLES | CLIP_TT_ALWAYS;
    state.textAlignment = TA_BASELINE;
}

// Returns the number of bytes read, 0 at the end of the file and -1 on failure. The block count
// rises in each case, and the previous block's contents are given up.
int ReadCgmBlock(VRSCgmState& state) {
    DWORD read = 0;
    const bool ok = ReadFile(state.file, state.readBuffer.data(), VRSCgmState::BlockSize, &read, nullptr);
    state.readPosition = 0;
    state.bytesInBuffer = ok ? int(read) : 0;
    ++state.blocksRead;
    return ok ? int(read) : -1;
}

int CgmColourSize(const VRSCgmState& state) {
    switch (state.colourSelectionMode) {
    case 0:
        return state.colourIndexPrecision;
    case 1:
        return 3 * state.colourPrecision;
    default:
        return 0;
    }
}

COLORREF CgmComponents(const VRSCgmState& state, int offset) {
    COLORREF colour = 0;
    for (int i = 0; i < 3; ++i) {
        const uint32_t component = ReadUnsigned(state, offset + i * state.colourPrecision, state.colourPrecision);
        // The first component lands in the low byte, which is red in a COLORREF. With an extent of
        // 65535, 32768 scales to 127; the extent must not be 0, as it is the divisor.
        colour |= (component * 255 / uint32_t(state.colourValueExtent[i]) & 0xFF) << (8 * i);
    }
    return colour;
}

COLORREF GetCgmColour(const VRSCgmState& state) {
    if (state.colourSelectionMode == 1) {
        // Direct colours carry the PaletteRelative bits, which colours put in the table by
        // CgmComponents do not.
        COLORREF colour = VRSCgmState::PaletteRelative;
        for (int i = 0; i < 3; ++i) {
            const uint32_t component = ReadUnsigned(state, i * state.colourPrecision, state.colourPrecision);
            colour |= (uint32_t(float(component) * (255.0f / float(state.colourValueExtent[i]))) & 0xFF) << (8 * i);
        }
        return colour;
    }
    if (state.colourSelectionMode != 0)
        return RGB(0, 0, 0);
    const uint32_t index = ReadUnsigned(state, 0, state.colourIndexPrecision);
    // The range test comes first because it guards the table access; the table has 256 entries, so
    // maxColourIndex must stay below 256.
    if (index > state.maxColourIndex || state.colourTable[index] == VRSCgmState::UnsetColour)
        return state.defaultColour;
    return state.colourTable[index];
}

void ReadCgmColourTable(VRSCgmState& state, int length) {
    const int first = int(ReadUnsigned(state, 0, state.colourIndexPrecision));
    // The division drops an incomplete last colour: with both precisions 1, length 10 gives 3
    // colours and length 9 gives 2. Colours that would land past maxColourIndex are ignored, so
    // three starting at 254 with a maximum of 255 store two.
    const int count = (length - state.colourIndexPrecision) / (3 * state.colourPrecision);
    for (int i = 0; i < count && uint32_t(first + i) <= state.maxColourIndex; ++i)
        state.colourTable[first + i] = CgmComponents(state, state.colourIndexPrecision + 3 * i * state.colourPrecision);
}
