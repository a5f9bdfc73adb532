#pragma once
// InflaterFeeding: a stream run through the inflater as a reader runs it,
// the input given in pieces of a size and the output room reset to the same
// size before every call, with the guards the tests check: that no call
// writes past its room, and that no call with input and room makes no
// headway.
#include <cstdint>
#include <vector>

#include "imagefilters/VRSInflateResult.h"

struct Inflation {
    VRSInflateResult result = InflateProgress;
    std::vector<uint8_t> bytes;
    uint32_t consumed = 0;
    // Set when a call wrote past its room or stood still with input and room.
    bool overran = false;
    bool stalled = false;
};

// Stops at the first result other than progress, when the input is used up
// and a call writes nothing more, or when the output passes the limit.
Inflation InflateInPieces(const std::vector<uint8_t>& stream, uint32_t inputPiece, uint32_t room,
                          size_t outputLimit = 64u << 20);
