#include "core/layout/VRSGraphicalObjectContainerManager.h"

#include <algorithm>
#include <climits>

#include "core/tree/VRSRecursiveObjectContainer.h"

using Guides = VRSGraphicalObjectInterface::Guides;

VRSGraphicalObjectContainerManager::VRSGraphicalObjectContainerManager(
    VRSRecursiveObjectContainer& container, const VRSGraphicalObjectContainerManager* other)
    : container(&container) {
    if (!other) {
        Build();
        return;
    }
    x = other->x;
    y = other->y;
    x.computedFor = -1;
    y.computedFor = -1;
    heightFollowsContent = other->heightFollowsContent;
}

VRSGraphicalObjectContainerManager::~VRSGraphicalObjectContainerManager() = default;

// Children are numbered among all children, graphical or not, as pairs
// name them; the walk holds none of the container's cursors.
template <class Visit> void VRSGraphicalObjectContainerManager::ForEachChild(Visit&& visit) {
    VRSGraphicalObjectInterface::ForEachGraphicalChild(
        *container, [&visit](VRSRecursiveObjectContainer&, VRSGraphicalObjectInterface& child, int32_t position) {
            visit(child, position);
        });
}

void VRSGraphicalObjectContainerManager::Init(const VRSRect& design) {
    designRect = design;
    currentRect = design;
    if (VRSGraphicalObjectInterface* parent = VRSGraphicalObjectInterface::Of(container->GetParent()))
        currentRect.Offset(currentRect, parent->GetRect().left, parent->GetRect().top);
    Build();
}

void VRSGraphicalObjectContainerManager::Build() {
    for (Axis* axis : {&x, &y}) {
        axis->guides.clear();
        axis->computedFor = -1;
        axis->lowEdge = -1;
        axis->highEdge = -1;
    }
    x.lowEdge = InsertGuide(x, 0, nullptr);
    x.highEdge = FindOrInsertGuide(x, designRect.GetWidth(), nullptr);
    y.lowEdge = InsertGuide(y, 0, nullptr);
    y.highEdge = FindOrInsertGuide(y, designRect.GetHeight(), nullptr);
    ForEachChild([](VRSGraphicalObjectInterface& child, int32_t) { child.GetGuides() = Guides{}; });
    for (int32_t position = 0; VRSRecursiveObjectContainer* node = container->GetAt(position); ++position)
        AttachChild(node, false);
    Analyze();
}

// Both guides of a span exist before either index is taken, so that
// inserting the second cannot leave the first one's index behind (an
// inverted child's right lies before its left).
void VRSGraphicalObjectContainerManager::AttachChild(VRSRecursiveObjectContainer* node, bool analyse) {
    if (VRSGraphicalObjectInterface* child = VRSGraphicalObjectInterface::Of(node)) {
        const VRSRect design = child->GetDesignRect();
        FindOrInsertGuide(x, design.left, child);
        FindOrInsertGuide(x, design.right, child);
        FindOrInsertGuide(y, design.top, child);
        FindOrInsertGuide(y, design.bottom, child);
        child->GetGuides() = {FindGuide(x, design.left), FindGuide(x, design.right), FindGuide(y, design.top),
                              FindGuide(y, design.bottom)};
    }
    if (analyse)
        Analyze();
    ResetToDesign();
}

// Every child after the leaving one moves up a position, so the analysis
// runs whatever the child is.
void VRSGraphicalObjectContainerManager::DetachChild(VRSRecursiveObjectContainer* node) {
    VRSGraphicalObjectInterface* child = VRSGraphicalObjectInterface::Of(node);
    if (child && child->GetGuides().left != -1) {
        DetachSpan(x, *child);
        DetachSpan(y, *child);
        child->GetGuides() = Guides{};
    }
    Analyze();
}

// A zero-width child has one guide for both sides and an inverted one has
// its high guide below the low one: the high index moves only when the
// removed low guide lay below it, and a shared guide goes only once.
void VRSGraphicalObjectContainerManager::DetachSpan(Axis& axis, VRSGraphicalObjectInterface& child) {
    const int32_t low = child.GetGuides().*axis.low;
    int32_t high = child.GetGuides().*axis.high;
    if (!GuideInUse(axis, low, &child)) {
        RemoveGuide(axis, low, &child);
        if (high == low)
            return;
        if (high > low)
            --high;
    }
    if (!GuideInUse(axis, high, &child))
        RemoveGuide(axis, high, &child);
}

void VRSGraphicalObjectContainerManager::SetRect(const VRSRect& rect) {
    currentRect = rect;
    const int32_t width = rect.GetWidth();
    const int32_t height = rect.GetHeight();
    if (width != lastWidth || height != lastHeight) {
        Compute(width, height, false);
        for (Axis* axis : {&x, &y})
            for (Entry& guide : axis->guides)
                guide.applied = guide.computed;
        lastWidth = width;
        lastHeight = height;
    }
    PlaceChildren();
}

// A vertical computation for a given height holds that height's extra
// room, not what the content needs, so it is done again.
int32_t VRSGraphicalObjectContainerManager::GetHeightForWidth(int32_t width) {
    if (width != x.computedFor || heightAsked != -1)
        Compute(width, -1, heightAsked != -1);
    return y.computedFor;
}

void VRSGraphicalObjectContainerManager::ResetToDesign() {
    for (Axis* axis : {&x, &y})
        for (Entry& guide : axis->guides)
            guide.applied = guide.design;
    PlaceChildren();
}

void VRSGraphicalObjectContainerManager::PlaceChildren() {
    ForEachChild([this](VRSGraphicalObjectInterface& child, int32_t) { PlaceChild(child); });
}

void VRSGraphicalObjectContainerManager::PlaceChild(VRSGraphicalObjectInterface& child) {
    const Guides& g = child.GetGuides();
    if (g.left == -1)
        return;
    child.SetRect(VRSRect(currentRect.left + x.guides[g.left].applied, currentRect.top + y.guides[g.top].applied,
                          currentRect.left + x.guides[g.right].applied,
                          currentRect.top + y.guides[g.bottom].applied));
}

// ---- Guide maintenance

int32_t VRSGraphicalObjectContainerManager::FindGuide(const Axis& axis, int32_t position) const {
    for (size_t i = 0; i < axis.guides.size(); ++i)
        if (axis.guides[i].design == position)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t VRSGraphicalObjectContainerManager::InsertGuide(Axis& axis, int32_t position,
                                                        const VRSGraphicalObjectInterface* excepted) {
    const auto at = std::upper_bound(axis.guides.begin(), axis.guides.end(), position,
                                     [](int32_t p, const Entry& guide) { return p < guide.design; });
    const int32_t index = static_cast<int32_t>(at - axis.guides.begin());
    Entry guide;
    guide.design = position;
    axis.guides.insert(at, guide);
    ShiftGuideIndices(axis, index, 1, excepted);
    return index;
}

int32_t VRSGraphicalObjectContainerManager::FindOrInsertGuide(Axis& axis, int32_t position,
                                                              const VRSGraphicalObjectInterface* excepted) {
    const int32_t found = FindGuide(axis, position);
    return found != -1 ? found : InsertGuide(axis, position, excepted);
}

void VRSGraphicalObjectContainerManager::RemoveGuide(Axis& axis, int32_t index,
                                                     const VRSGraphicalObjectInterface* excepted) {
    axis.guides.erase(axis.guides.begin() + index);
    ShiftGuideIndices(axis, index + 1, -1, excepted);
}

// The children (but the excepted one) and the edges keep naming the same
// guides after one was inserted or removed before them.
void VRSGraphicalObjectContainerManager::ShiftGuideIndices(Axis& axis, int32_t from, int32_t by,
                                                           const VRSGraphicalObjectInterface* excepted) {
    ForEachChild([&](VRSGraphicalObjectInterface& child, int32_t) {
        if (&child == excepted)
            return;
        for (int32_t Guides::*side : {axis.low, axis.high})
            if (child.GetGuides().*side >= from)
                child.GetGuides().*side += by;
    });
    for (int32_t* edge : {&axis.lowEdge, &axis.highEdge})
        if (*edge >= from)
            *edge += by;
    axis.computedFor = -1;
}

bool VRSGraphicalObjectContainerManager::GuideInUse(const Axis& axis, int32_t index,
                                                    const VRSGraphicalObjectInterface* excepted) {
    bool used = index == axis.lowEdge || index == axis.highEdge;
    ForEachChild([&](VRSGraphicalObjectInterface& child, int32_t) {
        if (&child != excepted && (child.GetGuides().*axis.low == index || child.GetGuides().*axis.high == index))
            used = true;
    });
    return used;
}

// ---- Analysis

// The first guide of an axis is fixed from the start of every analysis: a
// guide that became the first when the one before it was removed must not
// keep the kind it had after that one.
void VRSGraphicalObjectContainerManager::Analyze() {
    heightFollowsContent = false;
    for (Axis* axis : {&x, &y}) {
        axis->canStretch = false;
        axis->proportionalTotal = 0;
        for (Entry& guide : axis->guides) {
            guide.kind = Kind::Unclassified;
            guide.pairs.clear();
        }
        axis->guides.front().kind = Kind::Fixed;
    }
    ForEachChild([this](VRSGraphicalObjectInterface& child, int32_t position) {
        ClassifyX(child);
        ClassifyY(child, position);
    });
    Finish(x);
    Finish(y);
}

// A child outside the far edge neither stretches nor follows its content.
VRSGraphicalObjectContainerManager::Hold VRSGraphicalObjectContainerManager::HoldOn(
    const Axis& axis, VRSGraphicalObjectInterface& child, bool stretches) {
    const Guides& g = child.GetGuides();
    if (g.*axis.low == -1 || g.*axis.high == -1)
        return Hold::None;
    const bool inside = g.*axis.high <= axis.highEdge;
    if (child.IsContentSized() && inside)
        return Hold::Content;
    return stretches && inside ? Hold::Stretch : Hold::Rigid;
}

// A child that neither stretches nor follows its content holds the guides
// of its span at their design distances.
void VRSGraphicalObjectContainerManager::ClassifyX(VRSGraphicalObjectInterface& child) {
    const Guides& g = child.GetGuides();
    if (HoldOn(x, child, child.StretchesHorizontally()) == Hold::Rigid &&
        x.guides[g.right].kind == Kind::Unclassified)
        MakeRigid(x, g.left + 1, g.right);
}

// A child's bottom hangs from its top only when the top guide lies before
// it: an inverted or zero-height child would make the bottom follow a guide
// that the computation reaches later (or the bottom itself).
void VRSGraphicalObjectContainerManager::ClassifyY(VRSGraphicalObjectInterface& child, int32_t position) {
    const Guides& g = child.GetGuides();
    const Hold hold = HoldOn(y, child, child.StretchesVertically());
    if (hold == Hold::None || g.top >= g.bottom)
        return;
    Entry& bottom = y.guides[g.bottom];
    if (bottom.kind == Kind::Unclassified) {
        if (hold == Hold::Content) {
            bottom.pairs.push_back({g.top, position});
            bottom.kind = Kind::ContentSized;
        } else if (hold == Hold::Rigid) {
            MakeRigid(y, g.top + 1, g.bottom);
        }
    } else if (bottom.kind == Kind::ContentSized) {
        if (hold == Hold::Content) {
            bottom.pairs.push_back({g.top, position});
        } else if (hold == Hold::Rigid) {
            bottom.kind = Kind::Rigid;
            bottom.reference = g.top;
            bottom.distance = bottom.design - y.guides[g.top].design;
        }
    }
}

void VRSGraphicalObjectContainerManager::MakeRigid(Axis& axis, int32_t from, int32_t to) {
    for (int32_t i = from; i <= to; ++i) {
        Entry& guide = axis.guides[i];
        guide.kind = Kind::Rigid;
        guide.reference = i - 1;
        guide.distance = guide.design - axis.guides[i - 1].design;
    }
}

// What no child holds rigid takes a share of the extra room; the container
// stretches on the axis while a proportional guide lies after every rigid
// span's start.
void VRSGraphicalObjectContainerManager::Finish(Axis& axis) {
    int32_t firstProportional = -1;
    for (size_t i = 0; i < axis.guides.size(); ++i) {
        Entry& guide = axis.guides[i];
        switch (guide.kind) {
        case Kind::Unclassified:
            guide.kind = Kind::Proportional;
            guide.reference = static_cast<int32_t>(i) - 1;
            guide.distance = guide.design - axis.guides[i - 1].design;
            axis.proportionalTotal += guide.distance;
            if (!axis.canStretch) {
                axis.canStretch = true;
                firstProportional = static_cast<int32_t>(i);
            }
            break;
        case Kind::Rigid:
            if (firstProportional != -1 && guide.reference < firstProportional)
                axis.canStretch = false;
            break;
        case Kind::ContentSized:
            if (&axis == &y)
                heightFollowsContent = true;
            break;
        case Kind::Fixed:
        case Kind::Proportional:
            break;
        }
    }
}

// ---- Computation

void VRSGraphicalObjectContainerManager::Compute(int32_t width, int32_t height, bool force) {
    const bool widthDiffers = width != x.computedFor;
    if (widthDiffers || force)
        ComputeHorizontal(width);
    if ((height != y.computedFor && height != -1) || widthDiffers || force)
        ComputeVertical(height);
}

void VRSGraphicalObjectContainerManager::ComputeHorizontal(int32_t width) {
    int32_t extra = width - x.guides[x.highEdge].design;
    int32_t remaining = x.proportionalTotal;
    for (Entry& guide : x.guides)
        ComputeGuide(x, guide, extra, remaining);
    x.computedFor = width;
}

// Content-sized guides take what their content needs first; only the room
// requested beyond that is shared out.
void VRSGraphicalObjectContainerManager::ComputeVertical(int32_t height) {
    const int32_t requested = height == -1 ? 0 : height - y.guides[y.highEdge].design;
    int32_t remaining = y.proportionalTotal;
    int32_t growth = 0;
    for (const Entry& guide : y.guides)
        if (guide.kind == Kind::ContentSized)
            growth += ContentBottom(guide, &Entry::design) - guide.design;
    int32_t extra = growth > requested ? 0 : requested - growth;
    for (Entry& guide : y.guides) {
        if (guide.kind == Kind::ContentSized)
            guide.computed = ContentBottom(guide, &Entry::computed);
        else
            ComputeGuide(y, guide, extra, remaining);
    }
    heightAsked = height;
    y.computedFor = y.guides[y.highEdge].computed;
}

// Each proportional guide takes its share of the extra room left, in
// proportion to its distance among the distances left, so the last one
// takes what the truncations left over. The product can pass 32 bits.
void VRSGraphicalObjectContainerManager::ComputeGuide(Axis& axis, Entry& guide, int32_t& extra,
                                                      int32_t& remaining) {
    switch (guide.kind) {
    case Kind::Fixed:
        guide.computed = guide.design;
        break;
    case Kind::Rigid:
        guide.computed = axis.guides[guide.reference].computed + guide.distance;
        break;
    case Kind::Proportional: {
        const Entry& reference = axis.guides[guide.reference];
        const int32_t d = guide.design - reference.design;
        const int32_t share =
            remaining != 0 ? static_cast<int32_t>(static_cast<int64_t>(extra) * d / remaining) : 0;
        guide.computed = reference.computed + guide.distance + share;
        extra -= share;
        remaining -= d;
        break;
    }
    case Kind::Unclassified:
    case Kind::ContentSized:
        break;
    }
}

// A pair whose child gives no content height adds nothing; when none gives
// one, the guide keeps its design distance below its pairs' top guides.
int32_t VRSGraphicalObjectContainerManager::ContentBottom(const Entry& guide, int32_t Entry::*top) {
    std::optional<int32_t> content;
    int32_t design = INT32_MIN;
    for (const Pair& pair : guide.pairs) {
        const Entry& pairTop = y.guides[pair.topGuide];
        design = std::max(design, pairTop.*top + guide.design - pairTop.design);
        if (const std::optional<int32_t> height = ContentHeightOf(pair))
            content = std::max(content.value_or(INT32_MIN), pairTop.*top + *height);
    }
    return content.value_or(design);
}

// The child's width is that of its horizontal guides as last computed.
std::optional<int32_t> VRSGraphicalObjectContainerManager::ContentHeightOf(const Pair& pair) {
    VRSGraphicalObjectInterface* child = VRSGraphicalObjectInterface::Of(container->GetAt(pair.childPosition));
    if (!child)
        return std::nullopt;
    const Guides& g = child->GetGuides();
    const int32_t height = child->GetContentHeight(x.guides[g.right].computed - x.guides[g.left].computed + 1);
    return height >= 0 ? std::optional<int32_t>(height) : std::nullopt;
}
