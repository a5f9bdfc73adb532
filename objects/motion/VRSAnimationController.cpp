#include "objects/motion/VRSAnimationController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/app/VRSClock.h"
#include "core/app/VRSUpdateController.h"
#include "core/publication/VRSPage.h"
#include "core/publication/VRSPageInstanceCopy.h"
#include "objects/pictures/VRSFrame.h"
#include "objects/graphical/VRSGraphicalObject.h"

namespace {

constexpr double RadiansPerDegree = 0.017453292516666667;
// How far a bounce's offset is taken before its rect is pushed back inside
// its bounds: beyond any page, and small enough to add to a coordinate.
constexpr int64_t OffsetLimit = int64_t(1) << 29;

// Truncated toward zero; values beyond 32 bits (a tangent near 90 degrees)
// stop at its ends.
int32_t Truncated(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    return int32_t(std::clamp(value, lowest, highest));
}

// The share `elapsed` of `total` of the way from `from` to `to`, truncated
// toward zero, in 64 bits.
int32_t PartOfTheWay(int32_t from, int32_t to, uint32_t elapsed, uint32_t total) {
    return int32_t(from + int64_t(elapsed) * (int64_t(to) - from) / int64_t(total));
}

int32_t BounceOffset(uint32_t steps, int32_t speed) {
    return int32_t(std::clamp(int64_t(steps) * speed, -OffsetLimit, OffsetLimit));
}

// A rect of the width and height centred on the point; an odd size puts the
// extra pixel right and below.
VRSRect CentredOn(int32_t x, int32_t y, int32_t width, int32_t height) {
    return {x - width / 2, y - height / 2, x + width / 2 + width % 2, y + height / 2 + height % 2};
}

} // namespace

// Path

bool VRSAnimationController::VRSAnimationPath::PositionAt(uint32_t elapsed, int32_t& x, int32_t& y) const {
    if (points.empty())
        return false;
    size_t current = 0;
    while (current + 1 < points.size() && points[current + 1].segmentMs < elapsed) {
        elapsed -= points[current + 1].segmentMs;
        ++current;
    }
    if (current + 1 == points.size()) {
        x = points[current].x;
        y = points[current].y;
        return false;
    }
    const Entry& from = points[current];
    const Entry& to = points[current + 1];
    if (to.segmentMs == 0) {
        x = to.x;
        y = to.y;
    } else {
        x = PartOfTheWay(from.x, to.x, elapsed, to.segmentMs);
        y = PartOfTheWay(from.y, to.y, elapsed, to.segmentMs);
    }
    const bool reachesTheEnd = current + 2 == points.size() && elapsed == to.segmentMs;
    return !reachesTheEnd;
}

POINT VRSAnimationController::EdgePoint(const VRSRect& bounds, POINT centre, int32_t angle) {
    // -90 is 270: the left, not the right.
    const int32_t g = ((angle % 360) + 360) % 360;
    const double cx = centre.x, cy = centre.y;
    // Up or down: where the line meets the top or the bottom edge, when
    // that lies on the edge.
    const bool downward = 90 < g && g < 270;
    const double x = downward ? cx + std::tan(g * RadiansPerDegree) * (cy - bounds.bottom)
                              : cx - std::tan(g * RadiansPerDegree) * (bounds.top - cy);
    if (bounds.left <= x && x < bounds.right)
        return {Truncated(x), downward ? bounds.bottom : bounds.top};
    if (g < 180)
        return {bounds.right, Truncated(cy + std::tan((g - 90) * RadiansPerDegree) * (bounds.right - cx))};
    return {bounds.left, Truncated(cy + std::tan((270 - g) * RadiansPerDegree) * (cx - bounds.left))};
}

// Lifecycle

VRSAnimationController::VRSAnimationController(VRSClassCode classCode, int32_t instance)
    : VRSObject(classCode, instance) {}

VRSAnimationController::VRSAnimationController(const VRSAnimationController& other)
    : VRSObject(other), VRSUpdateTarget() {}

VRSAnimationController::~VRSAnimationController() = default;

const VRSAnimationController::VRSAnimationControllerProperties& VRSAnimationController::GetAnimationProperties() const {
    // Reading the record changes nothing; the object base only offers it
    // through a non-const call.
    return *const_cast<VRSAnimationController*>(this)->GetProperties();
}

bool VRSAnimationController::ReceiveAction(VRSObjectAction&, VRSActionContext&) {
    return false;
}

void VRSAnimationController::BeginPageInstance(VRSPageInstance& shownIn, bool active) {
    VRSObject::BeginPageInstance(shownIn, active);
    instance = &shownIn;
    running = false;
    moved = dynamic_cast<VRSGraphicalObject*>(GetParent());
}

void VRSAnimationController::EndPageInstance(bool active) {
    running = false;
    VRSObject::EndPageInstance(active);
}

void VRSAnimationController::Start() {
    if (!moved)
        return;
    moved->SetAnimation(this);
    startTime = NotStarted;
    running = true;
    FindContext();
    const VRSAnimationControllerProperties& record = GetAnimationProperties();
    switch (record.kind) {
    case Bounce:
    case VerticalBounce:
    case HorizontalBounce:
        baseRect = ToLocal(moved->GetRect());
        horizontalSpeed = verticalSpeed = record.speed;
        bounceCount = 0;
        break;
    case FlyIn:
        BuildFlyPath(true);
        break;
    case FlyOut:
        BuildFlyPath(false);
        break;
    default:
        break;
    }
    uint32_t due = VRSUpdateController::NotDue;
    OnUpdate(due);
    if (running)
        Schedule(0);
}

void VRSAnimationController::Stop() {
    // Cleared first: the object may start the controller again when told.
    running = false;
    if (moved)
        moved->AnimationEnded(this);
}

// A bounce without speed has placed its object at its first step and would
// only place it there again: it waits, running, for a start with a speed.
void VRSAnimationController::OnUpdate(uint32_t& due) {
    bool standsStill = false;
    if (running) {
        const uint8_t kind = GetAnimationProperties().kind;
        if (kind == Bounce || kind == VerticalBounce || kind == HorizontalBounce) {
            StepBounce();
            standsStill = horizontalSpeed == 0 && verticalSpeed == 0;
        } else {
            StepPath();
        }
    }
    due = running && !standsStill ? VRSUpdateController::DueNow : VRSUpdateController::NotDue;
}

// Context

void VRSAnimationController::FindContext() {
    frame = nullptr;
    page = nullptr;
    for (VRSRecursiveObjectContainer* node = moved->GetParent(); node; node = node->GetParent()) {
        // A copy for a second view belongs to no page of its own.
        if (dynamic_cast<VRSPageInstanceCopy*>(node))
            break;
        if (!frame)
            frame = dynamic_cast<VRSFrame*>(node);
        page = dynamic_cast<VRSPage*>(node);
        if (page)
            break;
    }
}

VRSRect VRSAnimationController::Bounds() const {
    if (frame)
        return frame->GetRect();
    if (instance)
        return instance->GetRect();
    if (page)
        return page->GetRect();
    return {0, 0, -1, -1};
}

POINT VRSAnimationController::Origin() const {
    if (!frame)
        return {0, 0};
    return {frame->GetRect().left, frame->GetRect().top};
}

VRSRect VRSAnimationController::ToLocal(const VRSRect& onPage) const {
    VRSRect local = onPage;
    const POINT origin = Origin();
    local.SubtractPoint(origin.x, origin.y);
    return local;
}

VRSRect VRSAnimationController::ToPage(const VRSRect& local) const {
    VRSRect onPage = local;
    const POINT origin = Origin();
    onPage.AddPoint(origin.x, origin.y);
    return onPage;
}

// Paths

// The centre's way runs between its place and a point of the bounds grown
// by half the object on every side: there the object lies just outside.
void VRSAnimationController::BuildFlyPath(bool in) {
    const VRSAnimationControllerProperties& record = GetAnimationProperties();
    const VRSRect bounds = ToLocal(Bounds());
    const VRSRect object = ToLocal(moved->GetRect());
    const POINT centre{object.left + object.GetWidth() / 2, object.top + object.GetHeight() / 2};
    VRSRect grown = bounds;
    grown.Inflate(object.GetWidth() / 2, object.GetHeight() / 2);
    const POINT edge = EdgePoint(grown, centre, in ? record.flyInAngle : record.flyOutAngle);
    const VRSAnimationPath::Entry inside{centre.x, centre.y};
    const VRSAnimationPath::Entry outside{edge.x, edge.y};
    flyPath.Clear();
    if (in) {
        flyPath.Append(outside);
        flyPath.Append({inside.x, inside.y, record.flyInMs});
    } else {
        flyPath.Append(inside);
        flyPath.Append({outside.x, outside.y, record.flyOutMs});
    }
}

void VRSAnimationController::StepPath() {
    const uint8_t kind = GetAnimationProperties().kind;
    const VRSAnimationPath& path = kind == FlyIn || kind == FlyOut ? flyPath : GetAnimationProperties().path;
    const uint32_t now = VRSClock::Read();
    const bool first = startTime == NotStarted;
    if (first)
        startRect = ToLocal(moved->GetRect());
    int32_t x = 0, y = 0;
    if (!path.PositionAt(first ? 0 : now - startTime, x, y)) {
        // A fly-in ends exactly in the object's place.
        if (kind == FlyIn)
            moved->SetRect(ToPage(startRect));
        Stop();
        return;
    }
    moved->SetRect(ToPage(CentredOn(x, y, startRect.GetWidth(), startRect.GetHeight())));
    if (first)
        startTime = now;
}

// Bounces

void VRSAnimationController::StepBounce() {
    const VRSAnimationControllerProperties& record = GetAnimationProperties();
    const uint32_t now = VRSClock::Read();
    if (startTime == NotStarted) {
        startTime = now;
        startRect = moved->GetRect();
        finishing = false;
    }
    const uint32_t steps = (now - startTime) / 10;
    const int32_t dx = record.kind == VerticalBounce ? 0 : BounceOffset(steps, horizontalSpeed);
    const int32_t dy = record.kind == HorizontalBounce ? 0 : BounceOffset(steps, verticalSpeed);
    const VRSRect bounds = Bounds();
    VRSRect placed;
    ToPage(baseRect).Offset(placed, dx, dy);
    KeepInside(placed, bounds);
    if (record.kind == Bounce) {
        const VRSRect previous = moved->GetRect();
        moved->SetRect(placed);
        if (placed == previous)
            return;
    } else if (finishing && HasPassedStart(placed)) {
        moved->SetRect(startRect);
        Stop();
        return;
    } else {
        moved->SetRect(placed);
    }
    if (ReverseAtEdges(placed, bounds)) {
        baseRect = ToLocal(placed);
        startTime = now;
    }
    if (bounceCount != record.bounceLimit)
        return;
    // The up-and-down and side-to-side kinds go back to their start first.
    if (record.kind == Bounce)
        Stop();
    else
        finishing = true;
}

void VRSAnimationController::KeepInside(VRSRect& placed, const VRSRect& bounds) const {
    const bool horizontally = GetAnimationProperties().kind != VerticalBounce;
    if (horizontally) {
        if (placed.left < bounds.left)
            placed.AddPoint(bounds.left - placed.left, 0);
        if (placed.right > bounds.right)
            placed.AddPoint(bounds.right - placed.right, 0);
    }
    if (placed.top < bounds.top)
        placed.AddPoint(0, bounds.top - placed.top);
    if (placed.bottom > bounds.bottom)
        placed.AddPoint(0, bounds.bottom - placed.bottom);
}

bool VRSAnimationController::ReverseAtEdges(const VRSRect& placed, const VRSRect& bounds) {
    const uint8_t kind = GetAnimationProperties().kind;
    const int32_t countBefore = bounceCount;
    if (kind != VerticalBounce && ((placed.left <= bounds.left && horizontalSpeed < 0) ||
                                   (placed.right >= bounds.right && horizontalSpeed > 0))) {
        horizontalSpeed = -horizontalSpeed;
        ++bounceCount;
    }
    if (kind != HorizontalBounce && ((placed.top <= bounds.top && verticalSpeed < 0) ||
                                     (placed.bottom >= bounds.bottom && verticalSpeed > 0))) {
        verticalSpeed = -verticalSpeed;
        ++bounceCount;
    }
    return bounceCount != countBefore;
}

// Whether the rect has gone past the start in the direction it travels.
bool VRSAnimationController::HasPassedStart(const VRSRect& placed) const {
    if (GetAnimationProperties().kind == VerticalBounce)
        return verticalSpeed > 0 ? placed.top > startRect.top : verticalSpeed < 0 && placed.top < startRect.top;
    return horizontalSpeed > 0 ? placed.left > startRect.left : horizontalSpeed < 0 && placed.left < startRect.left;
}
