#pragma once
// TestGraphicsHost: the drawing code's host for its lifetime, with the palette
// and the resource blocks a test gives it and a record of the failures
// reported.
//
//   TestGraphicsHost host;             // no palette
//   host.palette = &palette;
//   ... draw ...
//   EXPECT_EQ(host.errors, (std::vector<int32_t>{6}));
#include <cstdint>
#include <vector>

#include "graphics/VRSGraphicsHost.h"

class TestGraphicsHost : public VRSGraphicsHost {
public:
    TestGraphicsHost() { VRSSetGraphicsHost(this); }
    ~TestGraphicsHost() override { VRSSetGraphicsHost(nullptr); }
    TestGraphicsHost(const TestGraphicsHost&) = delete;
    TestGraphicsHost& operator=(const TestGraphicsHost&) = delete;

    VRSPalette* GetPalette() override { return palette; }
    VRSResourceBlocks* GetResourceBlocks() override { return blocks; }
    void ReportError(int32_t code) override { errors.push_back(code); }

    VRSPalette* palette = nullptr;
    VRSResourceBlocks* blocks = nullptr;
    std::vector<int32_t> errors;
};
