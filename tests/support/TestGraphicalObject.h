#pragma once
// TestGraphicalObject: a page object with the graphical object interface
// whose answers a test sets, for tests of what reaches page objects through
// that interface (painting, input, the passes before a page is drawn). It
// writes what it is asked into a shared log, as "<name> <what>":
// "front 2" (an action received, by code), "front paint", "front flags",
// "front surfaces"; and it keeps every action it receives.
//
//   std::vector<std::string> log;
//   VRSPageInstance page(&storedPage);
//   auto* back = TestGraphicalObject::Add(page, "back", {0, 0, 100, 100}, log);
//   auto* front = TestGraphicalObject::Add(page, "front", {50, 50, 150, 150}, log);
//   front->consumes = false;
//   TestGraphicalObject::AddLayers(page, {{.name = "back", .rect = {0, 0, 9, 9}, .visible = false}}, log);
#include <cstdint>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include <windows.h>

#include "core/tree/VRSGraphicalObjectInterface.h"
#include "core/tree/VRSObject.h"

class TestGraphicalObject : public VRSObject, public VRSGraphicalObjectInterface {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(1, 40);

    // What it kept of an action received.
    struct Received {
        int32_t code;
        VRSObjectCode receiver, view, page;
        POINT point;        // graphical actions; -1, -1 for others
        VRSRect rect;       // graphical actions
        uint32_t modifiers; // graphical actions
        uint16_t key;       // keyboard actions
        uint32_t keyData;   // keyboard actions
    };

    // One object of a page made from a table, back to front.
    struct Layer {
        const char* name;
        VRSRect rect;
        bool insidePrevious = false; // a child of the layer before, not of the page
        bool visible = true;
        bool transparent = true;
        bool consumes = true;
        COLORREF colour = RGB(0, 0, 0);
    };

    // Instances are numbered in order of making, so that codes differ.
    TestGraphicalObject(std::string name, const VRSRect& rect, std::vector<std::string>& log);
    ~TestGraphicalObject() override;

    // A new object appended to the parent's children: drawn last, hit first.
    static TestGraphicalObject* Add(VRSRecursiveObjectContainer& parent, std::string name, const VRSRect& rect,
                                    std::vector<std::string>& log);

    // The layers in order, each appended to the page or to the layer before.
    static std::vector<TestGraphicalObject*> AddLayers(VRSRecursiveObjectContainer& page,
                                                       const std::vector<Layer>& layers,
                                                       std::vector<std::string>& log);

    // Logs and keeps the action, runs onReceive, and answers `consumes`.
    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;
    VRSObject* Clone() const override;
    VRSObjectObjectProperties* GetProperties() override { return &properties; }

    const VRSRect& GetRect() const override { return rect; }
    const VRSRect& GetDrawnBounds() const override { return rect; }
    bool IsVisible() const override { return visible; }
    bool IsTransparent() const override { return transparent; }
    // Logs; with a colour, fills the part of its rect inside the rect.
    void Paint(const VRSRect& area, VRSDrawContext& canvas) override;

    void ResetFlags() override;
    // Logs; adds ownFlags, and parentFlags to a graphical parent.
    void ComputeFlags() override;
    void AddFlags(uint32_t added) override { flags |= added; }
    // Moves or has an effect, as its flags say.
    bool HasTransitionOrAnimation() const override;
    // Logs, then rebuilds the surfaces of its own children.
    void RebuildSurfaces() override;

    VRSRect GetDesignRect() const override { return designRect; }
    bool IsContentSized() const override { return contentHeight >= 0; }
    int32_t GetContentHeight(int32_t) override { return contentHeight; }
    bool StretchesHorizontally() const override { return stretchesHorizontally; }
    bool StretchesVertically() const override { return stretchesVertically; }
    Guides& GetGuides() override { return guides; }
    void SetRect(const VRSRect& placed) override { rect = placed; }

    std::string name;
    VRSRect rect;
    // What a layout manager reads: the design rect is the rect it was made with.
    VRSRect designRect;
    int32_t contentHeight = -1;
    bool stretchesHorizontally = false;
    bool stretchesVertically = false;
    Guides guides;
    bool visible = true;
    bool transparent = true;
    bool consumes = true;
    bool paintsColour = false;
    COLORREF colour = RGB(0, 0, 0);
    uint32_t flags = 0;
    uint32_t ownFlags = 0;
    uint32_t parentFlags = 0;
    // Runs inside ReceiveAction, after logging; may throw.
    std::function<void(VRSObjectAction&)> onReceive;
    std::vector<Received> received;

private:
    std::vector<std::string>& log;
    VRSObjectObjectProperties properties;
};
