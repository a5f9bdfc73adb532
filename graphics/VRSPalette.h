#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include <windows.h>

#include "graphics/VRSColourMap.h"
#include "graphics/VRSDitherer.h"
#include "graphics/VRSPaletteColour.h"

class VRSFile;

// The player palette: the colours used whenever the system draws into 8-bit
// pixels or on a palette display. Besides the colours and their nearest-colour
// mapping it keeps the forms Windows needs, a LOGPALETTE and a GDI palette,
// each made on first use. A palette is filled once; its derived forms are
// only ever created after that.
class VRSPalette {
public:
    // An empty palette that is not valid.
    VRSPalette() = default;
    // A valid palette holding a copy of the entries; more than 256 entries
    // (or a negative count) give an empty palette that is not valid.
    VRSPalette(const RGBQUAD* entries, int32_t count);
    VRSPalette(const VRSPalette&) = delete;
    VRSPalette& operator=(const VRSPalette&) = delete;
    ~VRSPalette();

    // The 256 colours of the built-in palette.
    void MakeDefault();
    // Reads the next keyless sub-record of the current folder: an i32 count
    // (a record that ends before it holds no colours) and count entries of
    // blue, green, red, reserved, of which at most 256 are kept. A record
    // that ends inside the entries raises VRSFileIncompleteReadException and
    // leaves the palette empty and not valid.
    void Read(VRSFile& file);

    bool IsValid() const { return valid; }
    int32_t GetCount() const { return colours.GetCount(); }

    // GetCount() colours laid out as RGBQUAD entries, ready to be copied into
    // a DIB colour table; null when the palette is not valid.
    const VRSPaletteColour* GetColourTable() const;
    const LOGPALETTE* GetLogPalette();
    // Null when the palette is not valid, or Windows could not make it.
    HPALETTE GetHPalette();

    int32_t NearestIndex(uint32_t colour) const { return colours.NearestIndex(colour); }
    const uint8_t* GetInverseTable() const { return colours.GetInverseTable(); }
    uint8_t MapColour(uint32_t colour) const { return colours.MapColour(colour); }
    // The converter of 24-bit pixels to these colours, made on first use; a
    // new filling of the palette makes a new one.
    VRSDitherer& GetDitherer();

private:
    void Fill(const VRSPaletteColour* entries, int32_t count);
    void Reset();
    void BuildLogPalette();

    VRSColourMap colours;
    std::unique_ptr<std::byte[]> logPalette;
    HPALETTE gdiPalette = nullptr;
    bool valid = false;
    std::unique_ptr<VRSDitherer> ditherer;
};

static_assert(sizeof(VRSPaletteColour) == sizeof(RGBQUAD) &&
                  offsetof(VRSPaletteColour, blue) == offsetof(RGBQUAD, rgbBlue) &&
                  offsetof(VRSPaletteColour, green) == offsetof(RGBQUAD, rgbGreen) &&
                  offsetof(VRSPaletteColour, red) == offsetof(RGBQUAD, rgbRed),
              "a palette's colour table copies into a DIB colour table as it is");
