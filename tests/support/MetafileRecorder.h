#pragma once
// MetafileRecorder: small enhanced and Windows metafiles recorded through
// GDI for the tests that play them, as handles or as the bytes a metafile
// resource holds.
//
//   HENHMETAFILE metafile = RecordEnhanced([](HDC dc) { FramedRectangle(dc, red, blue, {0, 0, 4, 3}); });
//   std::vector<uint8_t> bytes = WindowsBytes(RecordWindows(record));   // deletes the handle
#include <cstdint>
#include <functional>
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
