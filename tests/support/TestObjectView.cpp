#include "tests/support/TestObjectView.h"

#include <memory>

#include <gtest/gtest.h>

#include "core/tree/VRSGraphicalObjectInterface.h"
#include "graphics/VRSScreenDC.h"
#include "presentation/views/VRSScreenBuffer.h"

TestObjectView::TestObjectView(const Options& options)
    : VRSRunView(1), options(options),
      window(TestBitmapDC::Colour, options.page.GetWidth(), options.page.GetHeight()) {
    auto made = std::make_unique<VRSScreenBuffer>(*this, options.page, options.forceDIB);
    buffer = made.get();
    SetScreenBuffer(std::move(made));
    buffer->SetBounds(options.page);
}

TestObjectView::~TestObjectView() {
    if (instance.GetView())
        instance.Deactivate();
}

int32_t TestObjectView::GetColorDepth() const {
    if (options.colourDepth != 0)
        return options.colourDepth;
    return VRSRunView::GetColorDepth();
}

void TestObjectView::Show() {
    instance.Activate(*this);
    VRSGraphicalObjectInterface::ComputeFlagsTree(instance);
    VRSGraphicalObjectInterface::RebuildChildSurfaces(instance);
    buffer->InvalidateAll();
}

void TestObjectView::Present() {
    buffer->BlitTo(options.page, options.page, nullptr, &canvas);
}

void ExpectProbes(const TestObjectView& view, const std::vector<Probe>& probes) {
    for (const Probe& probe : probes)
        EXPECT_EQ(view.Pixel(probe.x, probe.y), probe.colour)
            << "at (" << probe.x << ", " << probe.y << ") got " << std::hex << view.Pixel(probe.x, probe.y);
}
