/*
 * Plays the printer for a test by keeping what each call hands it. ChoosePrinter gives out a
 * memory context, StartDocument adds a document, StartPage adds a page to the newest document, and
 * StretchImage adds to that document's newest page, so the calls must come in that order. A call
 * picked by `failing` returns 0 before it records anything.
 */
#include "tests/support/TestPrintDevice.h"

#include "graphics/VRSDib.h"

TestPrintDevice::~TestPrintDevice() = default;

bool TestPrintDevice::ChoosePrinter(PRINTDLGA& dialog) {
    // Kept before the answer is looked at, so a cancelled dialog is recorded too, with the flags
    // as the caller passed them.
    dialogFlags.push_back(dialog.Flags);
    if (answer == Answer::Cancel)
        return false;
    if (answer == Answer::All)
        dialog.Flags &= ~DWORD(PD_SELECTION);
    dialog.hDC = CreateCompatibleDC(nullptr);
    ++openContexts;
    dialog.hDevMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
    dialog.hDevNames = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES));
    blocks.push_back(dialog.hDevMode);
    blocks.push_back(dialog.hDevNames);
    return true;
}

int32_t TestPrintDevice::HeldBlocks() const {
    int32_t held = 0;
    // GlobalFlags gives GMEM_INVALID_HANDLE for a freed handle, so each live block adds 1: after
    // one accepted dialog whose hDevMode alone was freed, the result is 1.
    for (HGLOBAL block : blocks)
        held += GlobalFlags(block) != GMEM_INVALID_HANDLE;
    return held;
}

int TestPrintDevice::GetCaps(HDC printer, int index) {
    switch (index) {
    case LOGPIXELSX:
        return resolution.cx;
    case LOGPIXELSY:
        return resolution.cy;
    case HORZRES:
        return page.cx;
    case VERTRES:
        return page.cy;
    case RASTERCAPS:
        return rasterCaps;
    default:
        return GetDeviceCaps(printer, index);
    }
}

int TestPrintDevice::StartDocument(HDC, const char* name) {
    if (failing == Call::StartDocument)
        return 0;
    documents.emplace_back();
    Current().name = name;
    return 1;
}

int TestPrintDevice::StartPage(HDC) {
    if (failing == Call::StartPage)
        return 0;
    Current().pages.emplace_back();
    return 1;
}

int TestPrintDevice::EndPage(HDC) {
    if (failing == Call::EndPage)
        return 0;
    ++pagesEnded;
    if (afterPage)
        afterPage(pagesEnded);
    return 1;
}

int TestPrintDevice::EndDocument(HDC) {
    Current().ended = true;
    return 1;
}

int TestPrintDevice::AbortDocument(HDC) {
    ++aborts;
    // An abort may follow a StartDocument that failed and left no document; it is then only
    // counted.
    if (!documents.empty())
        Current().aborted = true;
    return 1;
}

// The image is read back as the printer would get it: drawn at its own size
// into a top-down 32-bit bitmap.
int TestPrintDevice::StretchImage(HDC, const VRSRect& destination, const VRSDib& dib) {
    if (failing == Call::StretchImage)
        return 0;
    Page& printed = Current().pages.back();
    printed.destinations.push_back(destination);
    Image image;
    image.width = dib.GetWidth();
    image.height = dib.GetHeight();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    // The negative height puts the top row first in memory, the order Image::At indexes by.
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    StretchDIBits(dc, 0, 0, image.width, image.height, 0, 0, image.width, image.height, dib.GetBits(),
                  reinterpret_cast<const BITMAPINFO*>(dib.GetHeader()), DIB_RGB_COLORS, SRCCOPY);
    // GDI may batch the drawing, so it has to be flushed before the bits are read directly.
    GdiFlush();
    const auto* quads = static_cast<const RGBQUAD*>(bits);
    for (size_t i = 0; quads && i < size_t(image.width) * size_t(image.height); ++i)
        image.pixels.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
    // A bitmap still selected into a context can't be deleted, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    printed.images.push_back(std::move(image));
    return dib.GetHeight();
}

void TestPrintDevice::DeleteContext(HDC printer) {
    DeleteDC(printer);
    --openContexts;
}
