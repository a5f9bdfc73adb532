#pragma once
#include <cstdint>
#include <vector>

#include "core/app/VRSUpdateTarget.h"
#include "core/tree/VRSObject.h"
#include "foundation/VRSRect.h"

class VRSFrame;
class VRSGraphicalObject;
class VRSPage;

// Moves the graphical object it is a child of: along an authored path of
// points, in from outside its bounds or out of them at an angle, or bouncing
// inside them (both ways, up and down only, or side to side only). Its
// bounds are the nearest enclosing frame, else the page. It runs as an
// update target at every pass of the update controller while it runs, and
// computes each position from the time elapsed, not from the steps taken.
// The object starts it for its show, hide or page-shown animation and is
// told when it stops.
class VRSAnimationController : public VRSObject, public VRSUpdateTarget {
public:
    enum Kind : uint8_t {
        Path = 0,
        Bounce = 1,
        FlyIn = 2,
        FlyOut = 3,
        VerticalBounce = 4,
        HorizontalBounce = 5,
    };

    // The points the object's centre passes, each reached `segmentMs` after
    // the one before it (the first point's time is not used).
    class VRSAnimationPath {
    public:
        struct Entry {
            int32_t x = 0;
            int32_t y = 0;
            uint16_t segmentMs = 0;
            // Stored with the point; nothing moves by it.
            uint16_t value = 0;

            bool operator==(const Entry& other) const = default;
        };

        void Append(const Entry& entry) { points.push_back(entry); }
        void Clear() { points.clear(); }
        const std::vector<Entry>& GetPoints() const { return points; }

        // The position `elapsed` ms after the path began, written to x and y;
        // true while the path is under way. A finished path writes the last
        // point it reached, and a path without points writes nothing.
        bool PositionAt(uint32_t elapsed, int32_t& x, int32_t& y) const;

    private:
        std::vector<Entry> points;
    };

    // Read from a folder of its own inside the controller's, keyed by the
    // record's 8-byte code {0,0,0}: the events and their map as its first two
    // entries, then the fields in its data block.
    class VRSAnimationControllerProperties : public VRSObjectObjectProperties {
    public:
        // The path's count is only a limit: the points are read while the
        // block holds them, so a damaged count asks for no memory. A record
        // that ends before a later field raises VRSFileIncompleteReadException.
        void Read(VRSCompiledFile& file) override;
        VRSObjectProperties* Clone() const override { return CloneOf(*this); }
        void CopyFrom(const VRSObjectProperties& other) override;

        VRSAnimationPath path;
        uint8_t kind = Path;
        // Bounce kinds: pixels per 10 ms on each axis.
        int16_t speed = 1;
        // Degrees clockwise from straight up.
        int16_t flyInAngle = 0;
        int16_t flyOutAngle = 0;
        // Edge hits after which a bounce ends; negative: never.
        int16_t bounceLimit = -1;
        uint16_t flyInMs = 1000;
        uint16_t flyOutMs = 1000;
    };

    VRSAnimationController(VRSClassCode classCode, int32_t instance);
    // The code and the children; idle, registered with the update
    // controller on its own.
    VRSAnimationController(const VRSAnimationController& other);
    ~VRSAnimationController() override;

    VRSAnimationControllerProperties* GetProperties() override = 0;
    // The same record, for reading.
    const VRSAnimationControllerProperties& GetAnimationProperties() const;

    // The controller takes no actions.
    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;
    // Attached, idle, and moving its parent when that is a graphical object.
    void BeginPageInstance(VRSPageInstance& instance, bool active) override;
    void EndPageInstance(bool active) override;

    // Starts anew from where the object is, and takes the first step at once.
    // Nothing happens when the parent is not a graphical object.
    virtual void Start();
    // The object is told that the animation ended, and the controller idles.
    virtual void Stop();
    void OnUpdate(uint32_t& due) override;

    bool IsRunning() const { return running; }

    // The point where a line from the centre at the angle (degrees clockwise
    // from straight up, taken modulo 360) leaves the rect.
    static POINT EdgePoint(const VRSRect& bounds, POINT centre, int32_t angle);

private:
    // Where the movement is bounded, in page coordinates.
    VRSRect Bounds() const;
    // The frame's origin, or (0, 0) without a frame: the step between the
    // page and the coordinates the path and the base rect are kept in.
    POINT Origin() const;
    VRSRect ToLocal(const VRSRect& onPage) const;
    VRSRect ToPage(const VRSRect& local) const;
    // The frame and the page the moved object lies in.
    void FindContext();
    // The path from outside the bounds to the object's place, or back out.
    void BuildFlyPath(bool in);
    void StepPath();
    void StepBounce();
    // The bounce's rect pushed inside the bounds; the vertical kind keeps
    // within the top and bottom only.
    void KeepInside(VRSRect& placed, const VRSRect& bounds) const;
    // Reverses the speeds at the edges the rect meets; true when one did.
    bool ReverseAtEdges(const VRSRect& placed, const VRSRect& bounds);
    bool HasPassedStart(const VRSRect& placed) const;

    VRSFrame* frame = nullptr;
    VRSGraphicalObject* moved = nullptr;
    VRSPageInstance* instance = nullptr;
    VRSPage* page = nullptr;
    bool running = false;
    uint32_t startTime = NotStarted;
    VRSRect startRect;
    int32_t bounceCount = 0;
    bool finishing = false;
    int32_t horizontalSpeed = 0;
    int32_t verticalSpeed = 0;
    // The bounce's rect at the start of its current straight run, in the
    // path's coordinates.
    VRSRect baseRect;
    // The fly path made at the start; the authored path is the record's.
    VRSAnimationPath flyPath;

    static constexpr uint32_t NotStarted = 0xFFFFFFFF;
};
