#pragma once
// TestObjectView: a window-less run view for tests of page objects that draw
// through their surfaces. It shows a page instance of its own over a page
// rect, into a real screen buffer; a test reads what reached the buffer with
// Pixel after Present.
//
//   TestObjectView view({.page = {0, 0, 20, 10}});
//   view.instance.InsertAfter(object, nullptr);
//   view.Show();                                   // the page's passes, as ShowPage runs them
//   view.Present();
//   EXPECT_EQ(view.Pixel(3, 4), RGB(255, 0, 0));
#include <cstdint>
#include <vector>

#include <windows.h>

#include "core/publication/VRSPageInstance.h"
#include "core/publication/VRSPlayerPage.h"
#include "foundation/VRSRect.h"
#include "graphics/VRSDrawContext.h"
#include "presentation/views/VRSRunView.h"
#include "tests/support/TestBitmapDC.h"

class VRSScreenBuffer;

class TestObjectView : public VRSRunView {
public:
    struct Options {
        VRSRect page{0, 0, 20, 10};
        bool interactive = true;
        bool forceDIB = false;
        bool forceMask = false;
        int32_t colourDepth = 0; // 0: the screen's
    };

    explicit TestObjectView(const Options& options);
    ~TestObjectView() override;

    VRSPageInstance* GetPageInstance() override { return &instance; }
    VRSDrawContext* GetCanvas() override { return &canvas; }
    bool IsInteractive() const override { return options.interactive; }
    bool ForceDIBSurfaces() const override { return options.forceDIB; }
    bool ForceMaskSurfaces() const override { return options.forceMask; }
    int32_t GetColorDepth() const override;

    // Attaches the instance and runs the passes before the first drawing.
    void Show();
    // Redraws what is dirty in the screen buffer and copies the page into
    // the bitmap that Pixel reads.
    void Present();
    COLORREF Pixel(int x, int y) const { return window.Pixel(x, y); }
    VRSScreenBuffer& Buffer() { return *buffer; }

private:
    VRSPlayerPage page{MakeClassCode(0, 4), 7};

public:
    VRSPageInstance instance{&page};

private:
    Options options;
    VRSScreenBuffer* buffer;
    TestBitmapDC window;
    VRSDrawContext canvas{window.Get()};
};

// A point of the presented page and the colour expected there.
struct Probe {
    int x, y;
    COLORREF colour;
};

// Checks each probe against what the last Present left in the view.
void ExpectProbes(const TestObjectView& view, const std::vector<Probe>& probes);
