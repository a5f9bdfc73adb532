#pragma once
#include <array>
#include <cstdint>

#include "foundation/VRSObjectCode.h"

// The back and forward list of the pages a view showed: the 20 latest page
// codes, a current place and the newest entry that forward may reach.
class VRSPageHistory {
public:
    static constexpr int32_t Capacity = 20;

    VRSPageHistory();

    // Records a page after the current place, dropping every forward entry;
    // when the list is full the oldest code is lost. Returns the new place.
    int32_t Push(const VRSObjectCode& code);
    // Steps back and gives the code there; false at the first entry.
    bool Back(VRSObjectCode& code);
    // Steps forward and gives the code there; false at the newest entry.
    bool Forward(VRSObjectCode& code);

private:
    std::array<VRSObjectCode, Capacity> codes;
    int32_t index = -1;
    int32_t top = -1;
};
