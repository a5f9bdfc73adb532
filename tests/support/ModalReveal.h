#pragma once
// ModalReveal: runs an effect of the presentation's own kind modally over a
// page whose picture is one colour, on a window that showed another, and
// tells how the window reads afterwards: what the effect itself drew there,
// since nothing presents the page after it.
//
//   const std::string shown = ModalReveal<VRSBlockFX>({0, 0, 8, 4}, fields);   // '#' new, '.' old
#include <string>
#include <vector>

#include <windows.h>

#include "graphics/VRSDrawContext.h"
#include "tests/support/EffectProbe.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestDrawnObject.h"

template <class FX, class Fields>
std::string ModalReveal(const VRSRect& rect, const Fields& fields) {
    constexpr COLORREF NewColour = RGB(200, 30, 30);
    constexpr COLORREF OldColour = RGB(20, 40, 160);
    TestClock clock(0);
    EffectProbe<FX> probe(rect, fields);
    std::vector<std::string> log;
    TestDrawnObject::Add(probe.view.instance, "new", rect, log, NewColour);
    probe.view.Show();
    probe.view.Present();
    VRSDrawContext& window = *probe.view.GetCanvas();
    window.SetPen(OldColour);
    window.SetBrush(OldColour);
    window.Rectangle(rect);
    probe.fx.RunModal(rect, true, false);
    std::string shown;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x) {
            const COLORREF pixel = probe.view.Pixel(x, y);
            shown += pixel == NewColour ? '#' : pixel == OldColour ? '.' : '?';
        }
        shown += '\n';
    }
    return shown;
}
