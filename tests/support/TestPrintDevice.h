#pragma once
// TestPrintDevice: a print dialog and printer for the tests, which have
// none. It answers the dialog as told (OK, All, cancel), gives a memory
// context as the printer's, answers the resolution, page size and raster
// capabilities it is given, and records every document with its name, its
// pages, each destination rect and the pixels handed to it. Like the
// platform's dialog it hands out device-mode and device-names blocks, which
// are the caller's to free.
//
//   TestPrintDevice printer;                       // 96 dpi, OK, bit-block transfer
//   printer.answer = TestPrintDevice::Answer::All;
//   printer.afterPage = [&](int page) { ... };     // after each EndPage
//   printer.failing = TestPrintDevice::Call::EndPage; // that call fails each time
//   ... print ...
//   printer.documents[0].name, printer.documents[0].pages[0].images[0].At(10, 10)
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "foundation/VRSRect.h"
#include "presentation/printing/VRSPrintDevice.h"

class TestPrintDevice : public VRSPrintDevice {
public:
    enum class Answer { Ok, All, Cancel };
    // The calls that can be told to fail.
    enum class Call { None, StartDocument, StartPage, StretchImage, EndPage };

    // The pixels of one image handed to the printer, rows from the top.
    struct Image {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<COLORREF> pixels;
        COLORREF At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    };
    struct Page {
        std::vector<VRSRect> destinations;
        std::vector<Image> images;
    };
    struct Document {
        std::string name;
        std::vector<Page> pages;
        bool ended = false;
        bool aborted = false;
    };

    TestPrintDevice() = default;
    ~TestPrintDevice() override;

    bool ChoosePrinter(PRINTDLGA& dialog) override;
    int GetCaps(HDC printer, int index) override;
    int StartDocument(HDC printer, const char* name) override;
    int StartPage(HDC printer) override;
    int EndPage(HDC printer) override;
    int EndDocument(HDC printer) override;
    int AbortDocument(HDC printer) override;
    int StretchImage(HDC printer, const VRSRect& destination, const VRSDib& image) override;
    void DeleteContext(HDC printer) override;

    // What it answers.
    Answer answer = Answer::Ok;
    SIZE resolution = {96, 96};
    SIZE page = {816, 1056};
    int rasterCaps = RC_BITBLT | RC_STRETCHDIB;
    // Run after each page's end, with the number of pages ended so far.
    std::function<void(int pages)> afterPage;
    // The call that answers failure (0) without doing anything.
    Call failing = Call::None;

    // What it saw: each dialog's flags, the documents, and the contexts that
    // it gave out and that are not deleted yet.
    std::vector<DWORD> dialogFlags;
    std::vector<Document> documents;
    int32_t openContexts = 0;
    int32_t pagesEnded = 0;
    int32_t aborts = 0;
    // The blocks handed out that are not freed yet.
    int32_t HeldBlocks() const;

private:
    Document& Current() { return documents.back(); }

    std::vector<HGLOBAL> blocks;
};
