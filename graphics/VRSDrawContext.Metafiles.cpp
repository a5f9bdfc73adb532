// Metafile playback and DIB output of the drawing context.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/VRSCallbackGuard.h"
#include "graphics/VRSBlit.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSMemoryCanvas.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);

// Saves the state of a device context and puts it back when it goes.
class SavedState {
public:
    explicit SavedState(HDC dc) : dc(dc), level(dc ? SaveDC(dc) : 0) {}
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;
    ~SavedState() {
        if (dc && !RestoreDC(dc, level))
            VRSReportGraphicsError(VRSErrorRestoreDC);
    }

private:
    HDC dc;
    int level;
};

// A rect of a DIB's pixels, y counted in the DIB's own row order.
struct DibArea {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    const void* bits;
    const BITMAPINFO* info;
};

bool StretchDib(HDC dc, const VRSRect& to, const DibArea& from, UINT usage, DWORD rasterOp) {
    return ::StretchDIBits(dc, to.left, to.top, to.GetWidth(), to.GetHeight(), from.x, from.y, from.width,
                           from.height, from.bits, from.info, usage, rasterOp) != 0;
}

void StretchDibOrReport(HDC dc, const VRSRect& to, const DibArea& from, DWORD rasterOp) {
    if (!StretchDib(dc, to, from, DIB_RGB_COLORS, rasterOp))
        VRSReportGraphicsError(VRSErrorStretchBlt);
}

// The frame an enhanced metafile was recorded for, in the device pixels of
// its reference device.
RECT RecordedFrame(HENHMETAFILE metafile) {
    ENHMETAHEADER header = {};
    if (!GetEnhMetaFileHeader(metafile, sizeof header, &header) || header.szlMillimeters.cx <= 0 ||
        header.szlMillimeters.cy <= 0)
        return {0, 0, 0, 0};
    const auto across = [&](LONG hundredths) {
        return static_cast<LONG>(int64_t{hundredths} * header.szlDevice.cx / (int64_t{header.szlMillimeters.cx} * 100));
    };
    const auto down = [&](LONG hundredths) {
        return static_cast<LONG>(int64_t{hundredths} * header.szlDevice.cy / (int64_t{header.szlMillimeters.cy} * 100));
    };
    const RECTL& frame = header.rclFrame;
    return {across(frame.left), down(frame.top), across(frame.right), down(frame.bottom)};
}

// What playback does to the pens, brushes and colours of records: drop the
// tools of the transparent colour, and on the mask make everything that
// draws white.
struct PlaybackRules {
    bool maskPass;
    bool transparentColourSet;
    COLORREF transparentColour;

    bool Drops(COLORREF colour) const { return transparentColourSet && colour == transparentColour; }
};

// Where a record keeps its size: in bytes in an enhanced
// metafile, in 16-bit words in a Windows metafile. A pen or brush record
// names the slot of the handle table its tool goes into: an enhanced one in
// the word after size and type, a Windows one by its order (the first free
// slot), so that leaving one out would move every later one.
struct RecordFormat {
    size_t sizeField;
    uint32_t sizeUnit;
    size_t slotLength; // the bytes that name the slot
};
constexpr RecordFormat EnhancedFormat{offsetof(EMR, nSize), 1, sizeof(EMR) + sizeof(DWORD)};
constexpr RecordFormat WindowsFormat{offsetof(METARECORD, rdSize), 2, offsetof(METARECORD, rdParm)};

// A record that holds a colour and, for a pen or a brush, its style; the
// offsets are in bytes from the start of the record.
struct ColouredRecord {
    uint32_t type;
    size_t length; // up to the end of the last field used
    size_t colour;
    size_t style;
    size_t styleSize; // 0 for a plain colour
    uint32_t nullStyle;
};

constexpr size_t PenOffset = offsetof(EMRCREATEPEN, lopn);
constexpr size_t BrushOffset = offsetof(EMRCREATEBRUSHINDIRECT, lb);
const ColouredRecord EnhancedColoured[] = {
    {EMR_SETBKCOLOR, sizeof(EMRSETBKCOLOR), offsetof(EMRSETBKCOLOR, crColor), 0, 0, 0},
    {EMR_SETTEXTCOLOR, sizeof(EMRSETTEXTCOLOR), offsetof(EMRSETTEXTCOLOR, crColor), 0, 0, 0},
    {EMR_CREATEPEN, sizeof(EMRCREATEPEN), PenOffset + offsetof(LOGPEN, lopnColor),
     PenOffset + offsetof(LOGPEN, lopnStyle), sizeof(UINT), PS_NULL},
    {EMR_CREATEBRUSHINDIRECT, sizeof(EMRCREATEBRUSHINDIRECT), BrushOffset + offsetof(LOGBRUSH32, lbColor),
     BrushOffset + offsetof(LOGBRUSH32, lbStyle), sizeof(UINT), BS_NULL},
};

// Windows metafile records: the parameters follow the size and the
// function; the 16-bit pen is a style word, a width point of two words and
// the colour, the 16-bit brush a style word, the colour and a hatch word.
constexpr size_t Parameters = offsetof(METARECORD, rdParm);
const ColouredRecord WindowsColoured[] = {
    {META_SETBKCOLOR, Parameters + 4, Parameters, 0, 0, 0},
    {META_SETTEXTCOLOR, Parameters + 4, Parameters, 0, 0, 0},
    {META_CREATEPENINDIRECT, Parameters + 10, Parameters + 6, Parameters, 2, PS_NULL},
    {META_CREATEBRUSHINDIRECT, Parameters + 8, Parameters + 2, Parameters, 2, BS_NULL},
};

template <class Field>
Field ReadAt(const uint8_t* record, size_t offset) {
    Field field;
    std::memcpy(&field, record + offset, sizeof field);
    return field;
}

template <class Field>
void WriteAt(std::vector<uint8_t>& record, size_t offset, Field field) {
    std::memcpy(record.data() + offset, &field, sizeof field);
}

// How a record is played: as it is, from a changed copy, or not at all when
// it is too short to hold its own parameters.
struct Rewrite {
    enum Kind { Original, Copy, Skip };
    Kind kind = Original;
    std::vector<uint8_t> copy;

    static Rewrite Of(std::vector<uint8_t> copy) { return {Copy, std::move(copy)}; }
    static Rewrite Damaged() { return {Skip, {}}; }
    // What to play; null when nothing is.
    template <class Record>
    Record* Played(Record* original) {
        if (kind == Copy)
            return reinterpret_cast<Record*>(copy.data());
        return kind == Original ? original : nullptr;
    }
};

// The first length bytes of a record, as a record of that length.
std::vector<uint8_t> CopyHead(const uint8_t* record, size_t length, const RecordFormat& format) {
    std::vector<uint8_t> copy(record, record + length);
    WriteAt(copy, format.sizeField, static_cast<uint32_t>(length / format.sizeUnit));
    return copy;
}

void WriteNullStyle(std::vector<uint8_t>& copy, const ColouredRecord& fields) {
    if (fields.styleSize == sizeof(uint16_t))
        WriteAt(copy, fields.style, static_cast<uint16_t>(fields.nullStyle));
    else
        WriteAt(copy, fields.style, fields.nullStyle);
}

// A pen or brush record too short for its tool still fills its slot, with a
// tool that draws nothing: the same record (its size, type and slot are
// there), what is missing zero.
Rewrite Placeholder(const uint8_t* record, uint64_t size, const ColouredRecord& fields, const RecordFormat& format) {
    std::vector<uint8_t> copy(fields.length);
    std::memcpy(copy.data(), record, static_cast<size_t>(std::min<uint64_t>(size, fields.length)));
    WriteAt(copy, format.sizeField, static_cast<uint32_t>(fields.length / format.sizeUnit));
    WriteNullStyle(copy, fields);
    return Rewrite::Of(std::move(copy));
}

Rewrite RewriteColoured(const uint8_t* record, uint64_t size, const ColouredRecord& fields,
                        const RecordFormat& format, const PlaybackRules& rules) {
    const bool tool = fields.styleSize != 0;
    if (size < fields.length)
        return tool && size >= format.slotLength ? Placeholder(record, size, fields, format) : Rewrite::Damaged();
    const bool drop = tool && rules.Drops(ReadAt<COLORREF>(record, fields.colour));
    if (!drop && !rules.maskPass)
        return {};
    std::vector<uint8_t> copy = CopyHead(record, fields.length, format);
    if (drop)
        WriteNullStyle(copy, fields);
    if (rules.maskPass)
        WriteAt(copy, fields.colour, White);
    return Rewrite::Of(std::move(copy));
}

// Looks the record's type up in the table; Original when it is not there.
template <size_t Count>
Rewrite RewriteFromTable(const ColouredRecord (&table)[Count], uint32_t type, const uint8_t* record,
                         uint64_t size, const RecordFormat& format, const PlaybackRules& rules) {
    for (const ColouredRecord& fields : table)
        if (fields.type == type)
            return RewriteColoured(record, size, fields, format, rules);
    return {};
}

// On the mask the stock brushes and pens that draw become white; the null
// ones and every other stock object stay.
Rewrite RewriteSelectObject(const uint8_t* record, uint64_t size, const PlaybackRules& rules) {
    if (size < sizeof(EMRSELECTOBJECT))
        return Rewrite::Damaged();
    const size_t field = offsetof(EMRSELECTOBJECT, ihObject);
    const uint32_t object = ReadAt<uint32_t>(record, field);
    if (!rules.maskPass || !(object & ENHMETA_STOCK_OBJECT))
        return {};
    const uint32_t stock = object & ~ENHMETA_STOCK_OBJECT;
    const uint32_t white = stock <= BLACK_BRUSH                         ? WHITE_BRUSH
                           : stock == WHITE_PEN || stock == BLACK_PEN ? WHITE_PEN
                                                                        : stock;
    if (white == stock)
        return {};
    std::vector<uint8_t> copy = CopyHead(record, sizeof(EMRSELECTOBJECT), EnhancedFormat);
    WriteAt(copy, field, ENHMETA_STOCK_OBJECT | white);
    return Rewrite::Of(std::move(copy));
}

// Windows allows no more dash entries than this in a pen.
constexpr uint32_t MaximumStyleEntries = 16;
constexpr size_t ExtPen = offsetof(EMREXTCREATEPEN, elp);

// A plain null pen in the slot of the dropped one.
std::vector<uint8_t> NullPenRecord(uint32_t slot) {
    EMRCREATEPEN pen = {};
    pen.emr.iType = EMR_CREATEPEN;
    pen.emr.nSize = sizeof pen;
    pen.ihPen = slot;
    pen.lopn.lopnStyle = PS_NULL;
    std::vector<uint8_t> record(sizeof pen);
    std::memcpy(record.data(), &pen, sizeof pen);
    return record;
}

// Extended pens are dropped in the transparent colour like plain ones, and
// one too short for its pen draws nothing. On the mask they become solid
// white with their own width, style and dashes; a pattern they carried is
// left behind.
Rewrite RewriteExtCreatePen(const uint8_t* record, uint64_t size, const PlaybackRules& rules) {
    if (size < EnhancedFormat.slotLength)
        return Rewrite::Damaged();
    const uint32_t slot = ReadAt<uint32_t>(record, offsetof(EMREXTCREATEPEN, ihPen));
    const auto nullPen = [slot] { return Rewrite::Of(NullPenRecord(slot)); };
    const size_t fixedLength = ExtPen + offsetof(EXTLOGPEN, elpStyleEntry);
    if (size < fixedLength)
        return nullPen();
    const uint32_t entries = ReadAt<uint32_t>(record, ExtPen + offsetof(EXTLOGPEN, elpNumEntries));
    const uint64_t length = fixedLength + uint64_t{entries} * sizeof(DWORD);
    if (entries > MaximumStyleEntries || size < length ||
        rules.Drops(ReadAt<COLORREF>(record, ExtPen + offsetof(EXTLOGPEN, elpColor))))
        return nullPen();
    if (!rules.maskPass)
        return {};
    std::vector<uint8_t> copy = CopyHead(record, static_cast<size_t>(length), EnhancedFormat);
    for (size_t field : {offsetof(EMREXTCREATEPEN, offBmi), offsetof(EMREXTCREATEPEN, cbBmi),
                         offsetof(EMREXTCREATEPEN, offBits), offsetof(EMREXTCREATEPEN, cbBits)})
        WriteAt(copy, field, uint32_t{0});
    WriteAt(copy, ExtPen + offsetof(EXTLOGPEN, elpBrushStyle), uint32_t{BS_SOLID});
    WriteAt(copy, ExtPen + offsetof(EXTLOGPEN, elpColor), White);
    return Rewrite::Of(std::move(copy));
}

Rewrite RewriteEnhanced(const ENHMETARECORD* record, const PlaybackRules& rules) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(record);
    switch (record->iType) {
    case EMR_SELECTOBJECT:
        return RewriteSelectObject(bytes, record->nSize, rules);
    case EMR_EXTCREATEPEN:
        return RewriteExtCreatePen(bytes, record->nSize, rules);
    default:
        return RewriteFromTable(EnhancedColoured, record->iType, bytes, record->nSize, EnhancedFormat, rules);
    }
}

} // namespace

void VRSDrawContext::PatBlt(int32_t x, int32_t y, int32_t width, int32_t height, DWORD rasterOp) {
    FillMask(VRSRect(x, y, x + width, y + height));
    if (colourDC)
        ::PatBlt(colourDC, x - origin.x, y - origin.y, width, height, rasterOp);
}

void VRSDrawContext::StretchDIBits(const VRSRect& destination, int32_t sourceX, int32_t sourceY,
                                   int32_t sourceRight, int32_t sourceBottom, const void* bits,
                                   const BITMAPINFO* info, UINT usage, DWORD rasterOp) {
    FillMask(destination);
    const DibArea source{sourceX, sourceY, sourceRight - sourceX, sourceBottom - sourceY, bits, info};
    if (colourDC && !StretchDib(colourDC, ToDevice(destination), source, usage, rasterOp))
        VRSReportGraphicsError(VRSErrorStretchDIBits);
}

// The image goes through a canvas by exclusive-or: the canvas takes the
// destination, then the image by exclusive-or, then the mask by and, which
// leaves destination ^ image where the mask is white and black elsewhere;
// combined into the destination by exclusive-or that gives the image where
// the mask is white and the destination as it was elsewhere.
void VRSDrawContext::DrawTransparentDIB(const VRSRect& destination, int32_t sourceX, int32_t sourceY,
                                        int32_t sourceRight, int32_t sourceBottom, const void* bits,
                                        const void* maskBits, const BITMAPINFO* info, const BITMAPINFO* maskInfo) {
    if (destination.GetWidth() <= 0 || destination.GetHeight() <= 0)
        return;
    const VRSRect device = ToDevice(destination);
    const int32_t width = sourceRight - sourceX;
    const int32_t height = sourceBottom - sourceY;
    const DibArea image{sourceX, sourceY, width, height, bits, info};
    const DibArea mask{sourceX, sourceY, width, height, maskBits, maskInfo};
    if (colourDC) {
        VRSMemoryCanvas canvas(colourDC, device.GetWidth(), device.GetHeight());
        const HDC canvasDC = canvas.GetCanvas().colourDC;
        const VRSRect whole(0, 0, device.GetWidth(), device.GetHeight());
        if (VRSBlit(canvasDC, whole, colourDC, device, SRCCOPY)) {
            StretchDibOrReport(canvasDC, whole, image, SRCINVERT);
            StretchDibOrReport(canvasDC, whole, mask, SRCAND);
            VRSBlit(colourDC, device, canvasDC, whole, SRCINVERT);
        }
    }
    if (maskDC)
        StretchDibOrReport(maskDC, device, mask, SRCPAINT);
}

void VRSDrawContext::SetTransparentColour(COLORREF colour) {
    transparentColourSet = true;
    transparentColour = colour;
}

void VRSDrawContext::ClearTransparentColour() {
    transparentColourSet = false;
}

template <class Play>
void VRSDrawContext::PlayOnMask(Play play) {
    if (!maskDC)
        return;
    maskPass = true;
    play();
    maskPass = false;
}

void VRSDrawContext::PlayEnhMetaFile(HENHMETAFILE metafile, const VRSRect* rect) {
    if (!rect) {
        const RECT frame = RecordedFrame(metafile);
        OnBoth([&](HDC dc) { ::PlayEnhMetaFile(dc, metafile, &frame); });
        return;
    }
    const SavedState colourState(colourDC);
    const SavedState maskState(maskDC);
    const VRSRect device = ToDevice(*rect);
    const RECT bounds = {device.left, device.top, device.right, device.bottom};
    if (colourDC && transparentColourSet)
        EnumEnhMetaFile(colourDC, metafile, EnhMetaRecordFilter, this, &bounds);
    else if (colourDC)
        ::PlayEnhMetaFile(colourDC, metafile, &bounds);
    PlayOnMask([&] { EnumEnhMetaFile(maskDC, metafile, EnhMetaRecordFilter, this, &bounds); });
}

void VRSDrawContext::PlayMetaFile(HMETAFILE metafile, const VRSRect* rect) {
    if (!rect) {
        OnBoth([&](HDC dc) { ::PlayMetaFile(dc, metafile); });
        return;
    }
    const SavedState colourState(colourDC);
    const SavedState maskState(maskDC);
    const VRSRect device = ToDevice(*rect);
    // The metafile sets its own window; the viewport puts that onto the rect.
    OnBoth([&](HDC dc) {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetViewportExtEx(dc, device.GetWidth(), device.GetHeight(), nullptr);
        SetViewportOrgEx(dc, device.left, device.top, nullptr);
    });
    const auto data = reinterpret_cast<LPARAM>(this);
    if (colourDC && transparentColourSet)
        EnumMetaFile(colourDC, metafile, MetaRecordFilter, data);
    else if (colourDC)
        ::PlayMetaFile(colourDC, metafile);
    PlayOnMask([&] {
        // Text has no pen or brush: on the mask it is drawn white.
        SetTextColor(maskDC, White);
        EnumMetaFile(maskDC, metafile, MetaRecordFilter, data);
    });
}

// A record whose rewrite throws ends the playback: the rest would be drawn
// with the exception kept for the message loop.
int CALLBACK VRSDrawContext::EnhMetaRecordFilter(HDC dc, HANDLETABLE* handles, const ENHMETARECORD* record,
                                                 int handleCount, LPARAM context) {
    return VRSCallbackGuard::Run(0, [&] {
        const auto* self = reinterpret_cast<const VRSDrawContext*>(context);
        const PlaybackRules rules{self->maskPass, self->transparentColourSet, self->transparentColour};
        Rewrite rewrite = RewriteEnhanced(record, rules);
        if (const ENHMETARECORD* played = rewrite.Played(record))
            PlayEnhMetaFileRecord(dc, handles, played, static_cast<UINT>(handleCount));
        // Playback starts with black text, which on the mask would be
        // transparent.
        if (rules.maskPass && record->iType == EMR_HEADER)
            SetTextColor(dc, White);
        return 1;
    });
}

int CALLBACK VRSDrawContext::MetaRecordFilter(HDC dc, HANDLETABLE* handles, METARECORD* record, int handleCount,
                                              LPARAM context) {
    return VRSCallbackGuard::Run(0, [&] {
        const auto* self = reinterpret_cast<const VRSDrawContext*>(context);
        const PlaybackRules rules{self->maskPass, self->transparentColourSet, self->transparentColour};
        const uint64_t size = uint64_t{record->rdSize} * WindowsFormat.sizeUnit;
        Rewrite rewrite = RewriteFromTable(WindowsColoured, record->rdFunction, reinterpret_cast<uint8_t*>(record),
                                           size, WindowsFormat, rules);
        if (METARECORD* played = rewrite.Played(record))
            PlayMetaFileRecord(dc, handles, played, static_cast<UINT>(handleCount));
        return 1;
    });
}
