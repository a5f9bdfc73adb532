#pragma once
// MetafileRecorder: small enhanced and Windows metafiles recorded through
// GDI for the tests that play them, as handles or as the bytes a metafile
// resource holds.
//
//   HENHMETAFILE metafile = RecordEnhanced([](HDC dc) { FramedRectangle(dc, red, blue, {0, 0, 4, 3}); });
//   std::vector<uint8_t> bytes = WindowsBytes(RecordWindows(record));   // deletes the handle
//
// ReadRecords reads a Windows metafile back record by record, each with the
// pen, brush and font that its handle table had selected when it came, for
// tests of what a recorder drew and with what.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <windows.h>

using Recording = std::function<void(HDC)>;

constexpr int RecordedWidth = 12;
constexpr int RecordedHeight = 5;

// Draws a rectangle with a new pen and brush of these colours, then deletes them.
void FramedRectangle(HDC dc, COLORREF pen, COLORREF brush, const RECT& rect);
// An enhanced metafile recorded at the pixels of the screen, its frame
// exactly RecordedWidth x RecordedHeight of them.
HENHMETAFILE RecordEnhanced(const Recording& record);
// A Windows metafile whose window is RecordedWidth x RecordedHeight.
HMETAFILE RecordWindows(const Recording& record);
// The metafile's bytes; the handle is deleted.
std::vector<uint8_t> EnhancedBytes(HENHMETAFILE metafile);
std::vector<uint8_t> WindowsBytes(HMETAFILE metafile);
// A Windows metafile's bytes behind a placeable header with that bounding box.
std::vector<uint8_t> Placeable(const std::vector<uint8_t>& windowsBytes, const RECT& box);

// One record of a Windows metafile: its function and parameter words.
struct MetafileRecord {
    uint16_t function = 0;
    std::vector<uint16_t> words;

    int16_t Int(size_t k) const { return int16_t(words.at(k)); }
    // Two words from k on, low word first (a COLORREF).
    uint32_t Long(size_t k) const { return uint32_t(words.at(k)) | uint32_t(words.at(k + 1)) << 16; }
};

// A record with the parameters of the objects selected when it came: the
// creating records' words of the pen, brush and font.
struct SelectedRecord {
    MetafileRecord record;
    std::optional<MetafileRecord> pen;
    std::optional<MetafileRecord> brush;
    std::optional<MetafileRecord> font;

    COLORREF PenColour() const { return pen ? pen->Long(3) : CLR_INVALID; }
    int PenStyle() const { return pen ? pen->Int(0) : -1; }
    int PenWidth() const { return pen ? pen->Int(1) : -1; }
    int BrushStyle() const { return brush ? brush->Int(0) : -1; }
    COLORREF BrushColour() const { return brush ? brush->Long(1) : CLR_INVALID; }
    int BrushHatch() const { return brush ? brush->Int(3) : -1; }
};

// Every record of the metafile, in order, with what was selected; the
// handle is kept.
std::vector<SelectedRecord> ReadRecords(HMETAFILE metafile);
// Those of the records with that function.
std::vector<SelectedRecord> RecordsOf(const std::vector<SelectedRecord>& records, uint16_t function);
