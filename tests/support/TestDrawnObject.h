#pragma once
// TestDrawnObject: a graphical page object that draws a plain fill of its
// colour over its rect, for tests of what the graphical base does around the
// drawing (flags, surfaces, shadows, translucency, the order of children).
// Its record is the graphical one, set by the test. Without a fill it draws
// nothing of its own, as the base does. Each drawing of its content is
// logged by name.
//
//   std::vector<std::string> log;
//   auto* object = TestDrawnObject::Add(view.instance, "red", {2, 2, 6, 6}, log, RGB(255, 0, 0));
//   object->record.opacity = 128;
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "objects/graphical/VRSGraphicalObject.h"

class TestDrawnObject : public VRSGraphicalObject {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(1, 41);

    TestDrawnObject(std::string name, const VRSRect& rect, std::vector<std::string>& log);
    TestDrawnObject(const TestDrawnObject& other);

    // A new object appended to the parent's children, in front of the
    // others, filled with the colour when one is given.
    static TestDrawnObject* Add(VRSRecursiveObjectContainer& parent, std::string name, const VRSRect& rect,
                                std::vector<std::string>& log, std::optional<COLORREF> fill = {});

    VRSObject* Clone() const override { return new TestDrawnObject(*this); }
    VRSGraphicalObjectProperties* GetProperties() override { return &record; }
    void ComputeFlags() override;
    void DrawContent(const VRSRect& area, VRSDrawContext& canvas) override;
    bool IsEmpty(bool withChildren) override;
    bool CanDrawAtDepth(int32_t bits) override;

    std::string name;
    std::optional<COLORREF> fill;
    // Draws nothing worth keeping while it moves, as a solid background.
    bool cheapToRedraw = false;
    // Like a 24-bit picture: cannot draw on 8-bit surfaces, whatever its image.
    bool needsDeepColour = false;
    VRSGraphicalObjectProperties record;

private:
    std::vector<std::string>& log;
};
