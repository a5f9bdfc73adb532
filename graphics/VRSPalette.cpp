/*
 * Fills a palette from caller entries, a built-in table or a file record, and derives the Windows
 * forms and the ditherer from it on demand. Each source is first turned into a local array in
 * blue, green, red order, which Fill stores and marks valid. The getters build their form once and
 * keep it in a member. Fill does not touch those kept forms, so a palette that may already hold
 * colours must go through Reset first, as MakeDefault and Read do.
 */
#include "graphics/VRSPalette.h"

#include <algorithm>
#include <cstddef>

#include "foundation/VRSFile.h"
#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"

namespace {

// Red comes first here, the reverse of VRSPaletteColour, so entries are converted field by field;
// copying the bytes as they are would swap red and blue.
struct RGBTriple {
    uint8_t red, green, blue;
};

// The built-in palette: the 20 static colours of the Windows system palette
// at 0-9 and 246-255, ramps and single colours between them.
constexpr RGBTriple DefaultColours[VRSColourMap::MaxColours] = {
    // 0-31
    {0,0,0}, {128,0,0}, {0,128,0}, {128,128,0}, {0,0,128}, {128,0,128}, {0,128,128}, {192,192,192},
    {192,220,192}, {164,200,240}, {16,16,16}, {24,24,24}, {32,32,32}, {40,40,40}, {56,56,56}, {64,64,64},
    {72,72,72}, {80,80,80}, {96,96,96}, {104,104,104}, {112,112,112}, {152,152,152}, {160,160,160}, {176,176,176},
    {184,184,184}, {200,200,200}, {216,216,216}, {224,224,224}, {232,232,232}, {240,240,240}, {192,0,0}, {24,8,8},
    // 32-63
    {40,8,8}, {64,12,12}, {80,16,16}, {104,24,24}, {128,24,24}, {152,28,28}, {160,32,32}, {184,36,36},
    {200,40,40}, {224,44,44}, {240,48,48}, {255,64,64}, {255,80,80}, {255,96,96}, {255,112,112}, {255,128,128},
    {255,152,152}, {255,160,160}, {255,176,176}, {255,192,192}, {255,208,208}, {255,224,224}, {255,240,240}, {0,192,0},
    {8,24,8}, {8,40,8}, {12,64,12}, {16,80,16}, {24,104,24}, {24,128,24}, {28,152,28}, {32,160,32},
    // 64-95
    {36,184,36}, {40,200,40}, {44,224,44}, {48,240,48}, {64,255,64}, {80,255,80}, {96,255,96}, {112,255,112},
    {128,255,128}, {152,255,152}, {160,255,160}, {176,255,176}, {192,255,192}, {208,255,208}, {224,255,224}, {240,255,240},
    {0,0,192}, {8,8,24}, {8,8,40}, {12,12,64}, {16,16,80}, {24,24,104}, {24,24,128}, {28,28,152},
    {32,32,160}, {36,36,184}, {40,40,200}, {44,44,224}, {48,48,240}, {64,64,255}, {80,80,255}, {96,96,255},
    // 96-127
    {112,112,255}, {128,128,255}, {152,152,255}, {160,160,255}, {176,176,255}, {192,192,255}, {208,208,255}, {224,224,255},
    {240,240,255}, {8,24,24}, {224,255,255}, {192,192,0}, {40,40,8}, {64,64,12}, {80,80,16}, {104,104,24},
    {128,128,24}, {152,152,28}, {160,160,32}, {184,184,36}, {200,200,40}, {224,224,44}, {240,240,48}, {255,255,64},
    {255,255,80}, {255,255,96}, {255,255,112}, {255,255,152}, {255,255,160}, {255,255,176}, {255,255,192}, {255,255,208},
    // 128-159
    {255,255,240}, {192,0,192}, {24,8,24}, {40,8,40}, {64,12,64}, {80,16,80}, {104,24,104}, {128,24,128},
    {152,28,152}, {160,32,160}, {184,36,184}, {200,40,200}, {224,44,224}, {240,48,240}, {255,64,255}, {255,80,255},
    {255,96,255}, {255,112,255}, {255,128,255}, {255,160,255}, {255,176,255}, {255,192,255}, {255,224,255}, {255,240,255},
    {0,192,192}, {8,40,40}, {12,64,64}, {16,80,80}, {24,104,104}, {24,128,128}, {28,152,152}, {32,160,160},
    // 160-191
    {36,184,184}, {40,200,200}, {44,224,224}, {48,240,240}, {64,255,255}, {80,255,255}, {96,255,255}, {112,255,255},
    {128,255,255}, {152,255,255}, {160,255,255}, {176,255,255}, {192,255,255}, {240,255,255}, {8,16,24}, {8,24,40},
    {12,32,64}, {16,40,80}, {24,56,104}, {24,64,128}, {28,72,152}, {32,80,160}, {36,96,184}, {40,104,200},
    {44,112,224}, {48,128,240}, {255,152,255}, {64,136,248}, {80,152,243}, {96,152,244}, {255,208,255}, {112,160,248},
    // 192-223
    {128,176,248}, {152,184,247}, {160,190,248}, {176,200,249}, {208,255,255}, {192,216,255}, {208,224,255}, {224,232,255},
    {16,24,40}, {24,36,64}, {32,48,80}, {40,64,104}, {48,72,128}, {56,84,152}, {64,96,160}, {72,108,184},
    {80,128,200}, {92,132,217}, {104,152,224}, {116,156,223}, {128,168,227}, {152,184,232}, {152,192,233}, {164,204,240},
    {176,216,239}, {188,228,248}, {200,240,248}, {212,248,248}, {224,244,255}, {240,248,255}, {128,80,80}, {136,96,96},
    // 224-255
    {152,104,104}, {152,112,112}, {160,128,128}, {176,136,136}, {190,152,152}, {200,152,152}, {216,160,160}, {224,176,176},
    {232,184,184}, {80,128,80}, {96,136,96}, {104,152,104}, {112,152,112}, {128,160,128}, {136,176,136}, {152,190,152},
    {152,200,152}, {160,216,160}, {255,255,128}, {176,224,176}, {184,232,184}, {240,128,0}, {255,251,240}, {160,160,164},
    {128,128,128}, {255,0,0}, {0,255,0}, {255,255,0}, {0,0,255}, {255,0,255}, {0,255,255}, {255,255,255},
};

constexpr uint32_t StoredColourSize = 4; // blue, green, red, reserved

} // namespace

// A rejected count returns before Fill, so the member defaults stay: no colours and not valid. A
// count of 0 passes the check and gives a valid palette without colours. No Reset is needed, since
// a new object has no derived forms yet.
VRSPalette::VRSPalette(const RGBQUAD* entries, int32_t count) {
    if (count < 0 || count > VRSColourMap::MaxColours)
        return;
    VRSPaletteColour copied[VRSColourMap::MaxColours];
    for (int32_t i = 0; i < count; ++i)
        copied[i] = {entries[i].rgbBlue, entries[i].rgbGreen, entries[i].rgbRed, 0};
    Fill(copied, count);
}

VRSPalette::~VRSPalette() {
    Reset();
}

// Entry 1, {128,0,0} in the table, is stored as blue 0, green 0, red 128.
void VRSPalette::MakeDefault() {
    Reset();
    VRSPaletteColour copied[VRSColourMap::MaxColours];
    for (int32_t i = 0; i < VRSColourMap::MaxColours; ++i)
        copied[i] = {DefaultColours[i].blue, DefaultColours[i].green, DefaultColours[i].red, 0};
    Fill(copied, VRSColourMap::MaxColours);
}

void VRSPalette::Read(VRSFile& file) {
    VRSFolderScope scope(file);
    scope.Open(VRSObjectCode::None(), VRSNextEntryKeyLength, false, true);
    // Comes after the open, so an exception thrown by opening leaves the old colours in place.
    // From here on the palette is empty and not valid until Fill, which is what a failed read
    // leaves behind.
    Reset();
    int32_t storedCount = 0;
    ReadOptionalField(file, storedCount, 0);
    // Entries past the first 256 are never read; a count below 0 holds none.
    const int32_t count = std::clamp(storedCount, 0, VRSColourMap::MaxColours);
    // Room for 256 x 4 = 1024 bytes. The clamp above keeps the read inside it: a stored count of
    // 300 reads 1024 bytes, one of -5 reads nothing and ends as a valid, empty palette.
    uint8_t stored[VRSColourMap::MaxColours * StoredColourSize];
    if (count > 0)
        file.ReadExact(stored, count * StoredColourSize);
    VRSPaletteColour copied[VRSColourMap::MaxColours];
    // Colour 1 takes bytes 4, 5 and 6; its fourth byte is dropped and stored as 0.
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* entry = stored + i * StoredColourSize;
        copied[i] = {entry[0], entry[1], entry[2], 0};
    }
    Fill(copied, count);
}

const VRSPaletteColour* VRSPalette::GetColourTable() const {
    return valid ? colours.GetColours() : nullptr;
}

// Works on a palette that is not valid too, giving a LOGPALETTE with 0 entries. The palette owns
// the memory, and the pointer dangles after the next Reset.
const LOGPALETTE* VRSPalette::GetLogPalette() {
    if (!logPalette)
        BuildLogPalette();
    return reinterpret_cast<const LOGPALETTE*>(logPalette.get());
}

// A failed creation leaves the handle null, so the next call tries again. The handle belongs to
// the palette: callers must not delete it, nor keep it past a Reset.
HPALETTE VRSPalette::GetHPalette() {
    if (valid && !gdiPalette)
        gdiPalette = CreatePalette(GetLogPalette());
    return gdiPalette;
}

// The reference holds until the next Reset destroys the ditherer. Validity is not checked here.
VRSDitherer& VRSPalette::GetDitherer() {
    if (!ditherer)
        ditherer = std::make_unique<VRSDitherer>(*this);
    return *ditherer;
}

void VRSPalette::Fill(const VRSPaletteColour* entries, int32_t count) {
    colours.Assign(entries, count);
    valid = true;
}

// Returns the object to its empty state and drops every form made from the old colours, so that
// the getters build new ones from the next filling.
void VRSPalette::Reset() {
    colours.Assign(nullptr, 0);
    valid = false;
    ditherer.reset();
    logPalette.reset();
    // A GDI handle does not free itself as the smart pointers do. Setting it to null keeps the
    // destructor from deleting it twice and lets GetHPalette make a new one.
    if (gdiPalette) {
        DeleteObject(gdiPalette);
        gdiPalette = nullptr;
    }
}

// With 256 colours the size is 4 + 4 x 256 = 1028 bytes. With none it is still 8, so the one
// declared entry is always backed by memory.
void VRSPalette::BuildLogPalette() {
    const int32_t count = colours.GetCount();
    // LOGPALETTE declares room for one entry; the others follow it.
    const size_t size = offsetof(LOGPALETTE, palPalEntry) + sizeof(PALETTEENTRY) * std::max(count, 1);
    logPalette = std::make_unique<std::byte[]>(size);
    LOGPALETTE* log = reinterpret_cast<LOGPALETTE*>(logPalette.get());
    // The version number Windows expects in a LOGPALETTE.
    log->palVersion = 0x300;
    log->palNumEntries = static_cast<WORD>(count);
    const VRSPaletteColour* entries = colours.GetColours();
    // PALETTEENTRY begins with red and ends with a flags byte, so the colour table cannot be
    // copied across as a block.
    for (int32_t i = 0; i < count; ++i)
        log->palPalEntry[i] = {entries[i].red, entries[i].green, entries[i].blue, 0};
}
