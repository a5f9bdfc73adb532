#pragma once
#include "core/app/VRSUpdateTarget.h"
#include "foundation/VRSRect.h"

// A transition effect: it changes what a surface shows from an old picture
// to a new one in steps, as an update target of its own, and draws the mix
// of the moment wherever the surface is presented. Its life is made, running
// (from Start) and done (when the effect says so); deleting it ends its
// registration with the update controller at any of them.
class VRSFX : public VRSUpdateTarget {
public:
    enum class State { Made, Running, Done };

    // Draws the current mix over the source rect into the destination rect.
    virtual void Draw(const VRSRect& source, const VRSRect& destination) = 0;
    // Running, and due at once; reversed, from the new picture back to the old.
    virtual void Start(bool reverse);
    bool IsDone() const { return state == State::Done; }
    bool IsRunning() const { return state == State::Running; }
    // Whether the effect can run in a loop of its own (RunModal), for a page
    // or for an object.
    virtual bool SupportsModal(bool) const { return false; }
    // Runs the whole effect over the rect before returning; this base does nothing.
    virtual void RunModal(const VRSRect&, bool, bool) {}

protected:
    void SetDone() { state = State::Done; }

private:
    State state = State::Made;
};
