/*
 * Plays a Windows metafile into a white screen-compatible bitmap and turns that bitmap into a
 * packed DIB. The drawing runs in a temporary memory context; on a palette device the records are
 * then enumerated as well, so that the callback can copy the palette realized last, and this copy
 * guides the conversion. The conversion can also be called alone and finds a palette itself when
 * given none. Both entry points clear the result first and set it only on success, when the block
 * passes to the caller.
 */
#include "imagefilters/VRSMetafileRaster.h"

#include <cstring>
#include <new>

#include "foundation/VRSCallbackGuard.h"
#include "graphics/VRSGdiObject.h"
#include "graphics/VRSScreenDC.h"
#include "imagefilters/VRSFilterMemory.h"
#include "imagefilters/VRSImageFilterList.h"
#include "vrsfile/KTPackedDib.h"

namespace {

constexpr int DefaultSide = 100;
constexpr int PaletteEntries = 256;
constexpr WORD PaletteVersion = 0x300;

// A logical palette of 256 entries, laid out as CreatePalette reads it.
struct FullPalette {
    WORD version = PaletteVersion;
    WORD entries = PaletteEntries;
    PALETTEENTRY entry[PaletteEntries] = {};

    HPALETTE Create() const { return CreatePalette(reinterpret_cast<const LOGPALETTE*>(this)); }
};
// CreatePalette is handed this object through a cast, so padding would shift the entries: two
// WORDs, then 256 entries of 4 bytes, 1028 bytes in all.
static_assert(sizeof(FullPalette) == 4 + PaletteEntries * sizeof(PALETTEENTRY));

// A memory context whose state is restored and which is deleted when it goes.
class SavedMemoryDC {
public:
    explicit SavedMemoryDC(HDC reference) : dc(CreateCompatibleDC(reference)), saved(dc ? SaveDC(dc) : 0) {}
    SavedMemoryDC(const SavedMemoryDC&) = delete;
    SavedMemoryDC& operator=(const SavedMemoryDC&) = delete;
    ~SavedMemoryDC() {
        if (!dc)
            return;
        // Puts back the objects selected at the save, so that none of the metafile's stays
        // selected in the context being deleted.
        RestoreDC(dc, saved);
        DeleteDC(dc);
    }

    HDC Get() const { return dc; }

private:
    // Declared before saved, whose initializer reads it.
    HDC dc;
    int saved;
};

// The next DIB depth that holds the bitmap's bits.
int DibDepth(int bits) {
    if (bits <= 1)
        return 1;
    if (bits <= 4)
        return 4;
    // A 16- or 32-bit bitmap becomes 24, which needs no colour table.
    return bits <= 8 ? 8 : 24;
}

void DrawInto(HDC dc, HMETAFILE metafile, const RECT& window, int width, int height, bool paletteDevice,
              VRSPaletteCapture& capture) {
    const RECT all = {0, 0, width, height};
    // The fill takes pixels, so it comes before the metafile's mapping. The extents come after
    // MM_ANISOTROPIC because MM_TEXT ignores them. With a window from 200 to 1200 and a width of
    // 100, x = 700 lands on pixel (700 - 200) * 100 / 1000 = 50.
    SetMapMode(dc, MM_TEXT);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, window.right - window.left, window.bottom - window.top, nullptr);
    SetViewportExtEx(dc, width, height, nullptr);
    SetWindowOrgEx(dc, window.left, window.top, nullptr);
    PlayMetaFile(dc, metafile);
    if (paletteDevice)
        EnumMetaFile(dc, metafile, MetafilePaletteProc, LPARAM(&capture));
}

// A palette of the screen's system palette entries, built in a block of
// its own; without the block or the palette, out of memory: the rows would
// otherwise be read in the wrong colours.
VRSImageFilterError CopySystemPalette(HDC screen, VRSGdiObject<HPALETTE>& palette) {
    KTGlobalBlock block;
    if (VRSImageFilterError status =
            VRSFilterMemory::Allocate(sizeof(FullPalette), VRSFilterMemory::Unbounded, FilterNoMemory, block))
        return status;
    // Constructing the palette in the block sets its version and count; the call below fills the
    // entries alone.
    auto* system = new (block.Data()) FullPalette;
    GetSystemPaletteEntries(screen, 0, PaletteEntries, system->entry);
    palette.Reset(system->Create());
    return palette ? FilterSuccess : FilterNoMemory;
}

// Reads the bitmap's rows into the block, whose header is written first and
// again after, as GetDIBits may change it.
bool ReadRows(HDC screen, HBITMAP bitmap, HPALETTE palette, const BITMAPINFOHEADER& header, HGLOBAL block) {
    uint8_t* bytes = static_cast<uint8_t*>(GlobalLock(block));
    if (!bytes)
        return false;
    std::memcpy(bytes, &header, sizeof(header));
    // Must match the table size the caller allocated: 8 bytes for 1 bit, 64 for 4, 1024 for 8.
    const size_t tableBytes = header.biBitCount <= 8 ? size_t(4) << header.biBitCount : 0;
    const HPALETTE previous = SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
    // GetDIBits fills the colour table too, and translates through the palette selected in the
    // context. Fewer rows than asked for count as failure.
    const bool read = GetDIBits(screen, bitmap, 0, UINT(header.biHeight), bytes + sizeof(header) + tableBytes,
                                reinterpret_cast<BITMAPINFO*>(bytes), DIB_RGB_COLORS) == header.biHeight;
    SelectPalette(screen, previous, FALSE);
    std::memcpy(bytes, &header, sizeof(header));
    GlobalUnlock(block);
    return read;
}

} // namespace

VRSImageFilterError RasterizeMetafile(HMETAFILE metafile, RECT window, int width, int height, HGLOBAL* picture) {
    if (!picture)
        return FilterBadArgument;
    *picture = nullptr;
    width = width > 0 ? width : DefaultSide;
    height = height > 0 ? height : DefaultSide;
    // Also catches a rectangle with its sides reversed, and uses the sides already defaulted
    // above.
    if (IsRectEmpty(&window))
        window = {0, 0, width, height};
    VRSScreenDC screen;
    const bool paletteDevice = GetDeviceCaps(screen.Get(), RASTERCAPS) & RC_PALETTE;
    SavedMemoryDC memory(screen.Get());
    // Made from the screen, since a new memory context holds a monochrome bitmap and would give
    // another one.
    VRSGdiObject<HBITMAP> bitmap(memory.Get() ? CreateCompatibleBitmap(screen.Get(), width, height) : nullptr);
    if (!bitmap)
        return FilterNoMemory;
    VRSPaletteCapture capture;
    const HGDIOBJ previous = SelectObject(memory.Get(), bitmap.Get());
    DrawInto(memory.Get(), metafile, window, width, height, paletteDevice, capture);
    // GetDIBits requires a bitmap that is not selected into a context.
    SelectObject(memory.Get(), previous);
    const VRSGdiObject<HPALETTE> captured(capture.captured);
    return BitmapToPackedDib(bitmap.Get(), captured.Get(), picture);
}

int CALLBACK MetafilePaletteProc(HDC dc, HANDLETABLE* objects, METARECORD* record, int objectCount,
                                 LPARAM captureRecord) {
    return VRSCallbackGuard::Run(0, [&] {
        VRSPaletteCapture& capture = *reinterpret_cast<VRSPaletteCapture*>(captureRecord);
        // Played first, so that the handle table already holds the objects that earlier records
        // and this one create.
        PlayMetaFileRecord(dc, objects, record, UINT(objectCount));
        if (record->rdFunction == META_SELECTPALETTE) {
            // A record without its index, or an index outside the handle
            // table, selects no palette.
            const int index = record->rdSize > 3 ? record->rdParm[0] : -1;
            const HGDIOBJ selected = index >= 0 && index < objectCount ? objects->objectHandle[index] : nullptr;
            capture.selected = GetObjectType(selected) == OBJ_PAL ? static_cast<HPALETTE>(selected) : nullptr;
        } else if (record->rdFunction == META_REALIZEPALETTE && capture.selected) {
            // Copied while the metafile's palette still exists, as a later record may delete it.
            // The earlier copy goes only once the new one is made.
            FullPalette copy;
            GetPaletteEntries(capture.selected, 0, PaletteEntries, copy.entry);
            if (const HPALETTE palette = copy.Create()) {
                if (capture.captured)
                    DeleteObject(capture.captured);
                capture.captured = palette;
            }
        }
        return 1;
    });
}

VRSImageFilterError BitmapToPackedDib(HBITMAP bitmap, HPALETTE palette, HGLOBAL* picture) {
    const VRSScreenDC screen;
    return BitmapToPackedDib(bitmap, palette, picture, GetDeviceCaps(screen.Get(), SIZEPALETTE));
}

VRSImageFilterError BitmapToPackedDib(HBITMAP bitmap, HPALETTE palette, HGLOBAL* picture, int screenPaletteSize) {
    if (!picture)
        return FilterBadArgument;
    *picture = nullptr;
    BITMAP shape = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof(shape), &shape))
        return FilterBadArgument;
    VRSScreenDC screen;
    VRSGdiObject<HPALETTE> own;
    if (!palette && screenPaletteSize == PaletteEntries) {
        if (VRSImageFilterError status = CopySystemPalette(screen.Get(), own))
            return status;
    }
    // The stock palette stays outside the owning object and so is not deleted.
    if (!palette)
        palette = own ? own.Get() : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    const int depth = DibDepth(shape.bmPlanes * shape.bmBitsPixel);
    const BITMAPINFOHEADER header = FilterDibHeader(shape.bmWidth, shape.bmHeight, depth, depth == 24 ? 0 : 1u << depth);
    const int64_t imageBytes = KTPackedDib::Stride(shape.bmWidth, depth) * shape.bmHeight;
    HGLOBAL block = nullptr;
    // For 10 x 10 pixels at 8 bits: 40 + 4 * 256 + 12 * 10 = 1184 bytes, each row being padded to
    // 12.
    if (VRSImageFilterError status =
            VRSFilterMemory::Allocate(int64_t(sizeof(header)) + 4 * int64_t(header.biClrUsed) + imageBytes, block))
        return status;
    if (!ReadRows(screen.Get(), bitmap, palette, header, block)) {
        GlobalFree(block);
        return FilterDibFailed;
    }
    *picture = block;
    return FilterSuccess;
}
