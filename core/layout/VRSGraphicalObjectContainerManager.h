#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "core/tree/VRSGraphicalObjectInterface.h"
#include "foundation/VRSRect.h"

class VRSRecursiveObjectContainer;

// Keeps the children of a page instance (or frame) in place when the
// container is given another size than its design. The distinct left and
// right coordinates of the children and the container's own edges are the
// horizontal guides, the tops and bottoms the vertical ones. An analysis
// classifies every guide: fixed, rigid (it keeps its distance from the
// guide it hangs from), proportional (it takes a share of the extra room in
// proportion to its distance) or content-sized (it sits below the tallest
// content hanging on it). A computation turns a size into guide positions,
// and each child is placed on its four guides, whose indexes it keeps.
class VRSGraphicalObjectContainerManager {
public:
    enum class Kind : int32_t { Unclassified = 0, Fixed = 1, Rigid = 2, Proportional = 3, ContentSized = 4 };

    // A child whose bottom hangs on a content-sized guide, with its top guide.
    struct Pair {
        int32_t topGuide;
        int32_t childPosition; // among all children of the container, as GetAt counts
    };

    // One guide of an axis.
    struct Entry {
        int32_t applied = 0;   // where the children are placed from
        int32_t design = 0;    // relative to the container's origin
        int32_t computed = 0;  // after the last computation
        int32_t reference = 0; // the guide it hangs from (rigid and proportional)
        int32_t distance = 0;  // design minus the reference's design
        std::vector<Pair> pairs;
        Kind kind = Kind::Unclassified;
    };

    // A layout of the container's children with the edges of an empty
    // design until Init, so that children attached before it are placed all
    // the same; with `other`, a copy of its guides and results working on
    // this container, which Init then rebuilds over its children.
    explicit VRSGraphicalObjectContainerManager(VRSRecursiveObjectContainer& container,
                                                const VRSGraphicalObjectContainerManager* other = nullptr);
    VRSGraphicalObjectContainerManager(const VRSGraphicalObjectContainerManager&) = delete;
    VRSGraphicalObjectContainerManager& operator=(const VRSGraphicalObjectContainerManager&) = delete;
    virtual ~VRSGraphicalObjectContainerManager();

    // Starts over from the container's design rectangle: the edge guides,
    // every child attached, the analysis. Inside a graphical parent the
    // children are placed from the parent's top left.
    void Init(const VRSRect& design);
    // Adds the guides of a new child (and analyses with `analyse`), then puts
    // every child back on its design place.
    void AttachChild(VRSRecursiveObjectContainer* child, bool analyse);
    // Removes the guides only the leaving child used and analyses again.
    void DetachChild(VRSRecursiveObjectContainer* child);
    // The container's new rectangle: the guides are computed for its size
    // (unless the size is the last one) and every child is placed.
    void SetRect(const VRSRect& rect);
    // The container moved and kept its size: the children were moved with
    // it as they lay, and those placed from now on are placed from there.
    void FollowMove(const VRSRect& rect) { currentRect = rect; }
    // The height the content needs at that width, with no extra room.
    int32_t GetHeightForWidth(int32_t width);
    virtual void Analyze();
    // Gives the child the rectangle of its four guides.
    void PlaceChild(VRSGraphicalObjectInterface& child);

    bool CanStretchHorizontally() const { return x.canStretch; }
    bool CanStretchVertically() const { return y.canStretch; }
    bool HeightFollowsContent() const { return heightFollowsContent; }
    const std::vector<Entry>& GetXGuides() const { return x.guides; }
    const std::vector<Entry>& GetYGuides() const { return y.guides; }

private:
    // The guides of one axis with what is kept per axis; `low` and `high`
    // name the child's two guide indexes on it (left and right, or top and
    // bottom).
    struct Axis {
        int32_t VRSGraphicalObjectInterface::Guides::*low;
        int32_t VRSGraphicalObjectInterface::Guides::*high;
        std::vector<Entry> guides = {};
        int32_t lowEdge = -1;  // the guide at 0
        int32_t highEdge = -1; // the guide at the design width (height)
        int32_t proportionalTotal = 0;
        bool canStretch = false;
        // The width (horizontal) or resulting height (vertical) of the last
        // computation; -1 when none is valid.
        int32_t computedFor = -1;
    };

    // Calls visit(child, position) for every graphical child of the container.
    template <class Visit> void ForEachChild(Visit&& visit);

    void Build();
    void ResetToDesign();
    void PlaceChildren();

    int32_t FindGuide(const Axis& axis, int32_t position) const;
    int32_t InsertGuide(Axis& axis, int32_t position, const VRSGraphicalObjectInterface* excepted);
    int32_t FindOrInsertGuide(Axis& axis, int32_t position, const VRSGraphicalObjectInterface* excepted);
    void RemoveGuide(Axis& axis, int32_t index, const VRSGraphicalObjectInterface* excepted);
    // Adds `by` to every guide index at or after `from` on the axis.
    void ShiftGuideIndices(Axis& axis, int32_t from, int32_t by, const VRSGraphicalObjectInterface* excepted);
    bool GuideInUse(const Axis& axis, int32_t index, const VRSGraphicalObjectInterface* excepted);
    // Takes the guides of the child's span on the axis that nothing else uses.
    void DetachSpan(Axis& axis, VRSGraphicalObjectInterface& child);

    // How a child holds the span of its guides on an axis; None without guides.
    enum class Hold { None, Content, Stretch, Rigid };
    static Hold HoldOn(const Axis& axis, VRSGraphicalObjectInterface& child, bool stretches);
    void ClassifyX(VRSGraphicalObjectInterface& child);
    void ClassifyY(VRSGraphicalObjectInterface& child, int32_t position);
    static void MakeRigid(Axis& axis, int32_t from, int32_t to);
    void Finish(Axis& axis);

    void Compute(int32_t width, int32_t height, bool force);
    void ComputeHorizontal(int32_t width);
    void ComputeVertical(int32_t height);
    // The fixed, rigid and proportional guides of the axis, sharing `extra`.
    static void ComputeGuide(Axis& axis, Entry& guide, int32_t& extra, int32_t& remaining);
    // The lowest place the guide's contents reach, measured from `top` of
    // each pair's top guide; its design distance below them when no pair
    // has a content height.
    int32_t ContentBottom(const Entry& guide, int32_t Entry::*top);
    // None for a position that names no graphical object, or a child with
    // no content height (-1).
    std::optional<int32_t> ContentHeightOf(const Pair& pair);

    VRSRecursiveObjectContainer* container;
    Axis x{&VRSGraphicalObjectInterface::Guides::left, &VRSGraphicalObjectInterface::Guides::right};
    Axis y{&VRSGraphicalObjectInterface::Guides::top, &VRSGraphicalObjectInterface::Guides::bottom};
    bool heightFollowsContent = false;
    int32_t lastWidth = -1;
    int32_t lastHeight = -1;
    // The height the last vertical computation was asked for; -1 for the
    // content's own height.
    int32_t heightAsked = -1;
    // The empty design until Init: one guide at 0 on each axis is both edges.
    VRSRect designRect{0, 0, 0, 0};
    VRSRect currentRect{0, 0, 0, 0};
};
