#pragma once
#include <cstdint>

// The drawing flags of a graphical page object, computed afresh each time its
// page is shown: how it covers its rect, what kind of surface it needs and
// whether anything about it moves or blends.
namespace VRSObjectFlags {
enum : uint32_t {
    NotOpaque = 0x0001,         // does not cover its rect opaquely
    KeepsSurface = 0x0002,      // worth keeping in an own surface while it moves
    NeedsMask = 0x0004,         // needs a transparency mask
    Moves = 0x0008,             // it, or a sibling, has a transition or an animation
    HasEffect = 0x0010,         // a show or hide effect
    SurfaceSwitch = 0x0020,     // switches between two surface sets
    Translucent = 0x0040,       // opacity below full
    SurfaceValues = 0x0100,     // its record sets surface values
    NotAtViewDepth = 0x0200,    // cannot draw at the view's colour depth
    DropShadow = 0x0400,        // casts a shadow
    TranslucentChild = 0x0800,  // a direct child switches surfaces or blends
    NothingToDraw = 0x1000,     // it and all its children are empty
    Reset = KeepsSurface,       // the word before each computation
};
} // namespace VRSObjectFlags
