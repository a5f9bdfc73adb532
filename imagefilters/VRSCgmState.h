#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

// The interpreter state of one binary CGM read (16-bit integer VDC): the
// file and its read buffer, the parameters of the element being played, and
// the attributes that the elements set and the drawing elements use.
struct VRSCgmState {
    static constexpr int BlockSize = 10240;
    static constexpr int FontSlots = 64;
    static constexpr int PendingTextLength = 255;
    static constexpr COLORREF UnsetColour = 0xFFFFFFFF;
    // Direct colours are matched to the nearest palette entry when drawn.
    static constexpr COLORREF PaletteRelative = 0x02000000;

    VRSCgmState();
    VRSCgmState(const VRSCgmState&) = delete;
    VRSCgmState& operator=(const VRSCgmState&) = delete;
    // Closes the file.
    ~VRSCgmState();

    // Opens the file for reading and takes its size; false when it cannot be
    // opened.
    bool Open(const char* path);

    bool clipActive = false; // a clip rectangle is in force: the context's state was saved
    bool lineColourGiven = false;
    bool edgeColourGiven = false;
    bool fillColourGiven = false;
    bool textColourGiven = false;
    bool edgeVisible = false;
    bool firstElement = true; // until the first command word has been read
    COLORREF textColour = 0;
    COLORREF defaultColour = 0; // of an unset colour-table entry
    COLORREF markerColour = 0;
    float characterSpacing = 0; // extra space between characters, of the average width
    float scale = 1;            // from file coordinates to recorded coordinates
    std::vector<COLORREF> colourTable; // entries 0 to maxColourIndex, UnsetColour when unset
    std::array<std::string, FontSlots> fontList;
    std::vector<uint8_t> parameters; // of the element being played
    int parameterLength = 0;         // its bytes, without the padding
    std::vector<uint8_t> readBuffer;
    HANDLE file = INVALID_HANDLE_VALUE;
    LOGBRUSH fill = {};
    LOGFONTA font = {};
    LOGPEN linePen = {};
    LOGPEN edgePen = {};
    RECT vdcExtent = {};  // x1, y1, x2, y2 as given, after scaling (not ordered)
    int64_t fileSize = 0;
    POINT textPosition = {};
    std::string pendingText; // at most PendingTextLength characters
    RECT clip = {};
    uint32_t maxColourIndex = 255;
    int colourPrecision = 1; // bytes of a colour component: 1 or 2
    int colourIndexPrecision = 1;
    int colourSelectionMode = 1; // 0 indexed, 1 direct
    int markerSize = 0;
    int markerType = 0;
    std::array<int, 3> colourValueExtent = {255, 255, 255}; // full red, green and blue
    int readPosition = 0;
    int blocksRead = 0;
    int rasterWidth = 0; // of the picture to make, 0 until VDC EXTENT
    int rasterHeight = 0;
    int bytesInBuffer = 0;
    UINT textAlignment = 0;
};

// The values that BEGIN PICTURE restores; the font's weight, italic flag and
// face, the marker settings, the colour table and the precisions keep theirs.
void ResetCgmState(VRSCgmState& state);
// Reads the next block of the file into the read buffer from its start and
// counts it: the bytes read, 0 at the end of the file, -1 when the read fails.
int ReadCgmBlock(VRSCgmState& state);
// Bytes that a colour parameter takes in the colour selection mode in force.
int CgmColourSize(const VRSCgmState& state);
// The colour parameter at the start of the parameters: direct colours
// scaled by the colour value extent and palette-relative, indexed ones
// through the colour table (the default colour for an unset entry or an
// index past it); black in any other mode. The caller checks that
// CgmColourSize bytes are there.
COLORREF GetCgmColour(const VRSCgmState& state);
// The colour of three components at that offset of the parameters, scaled
// by the colour value extent, without the palette-relative bit.
COLORREF CgmComponents(const VRSCgmState& state, int offset);
// COLOUR TABLE: colours from the starting index on, never past the
// maximum colour index.
void ReadCgmColourTable(VRSCgmState& state, int length);
