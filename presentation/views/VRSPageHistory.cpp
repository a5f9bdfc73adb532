/*
 * Keeps page codes in a fixed array in which index moves between 0 and top; both are -1 while it
 * is empty.
 */
#include "presentation/views/VRSPageHistory.h"

#include <algorithm>

VRSPageHistory::VRSPageHistory() { codes.fill(VRSObjectCode(0xFFFF, 0xFFFF, -1)); }

int32_t VRSPageHistory::Push(const VRSObjectCode& code) {
    // At index 19 the codes move down one place and the new code takes place 19.
    if (index == Capacity - 1)
        std::move(codes.begin() + 1, codes.end(), codes.begin());
    else
        ++index;
    codes[index] = code;
    top = index;
    return index;
}

bool VRSPageHistory::Back(VRSObjectCode& code) {
    if (index < 1)
        return false;
    code = codes[--index];
    return true;
}

bool VRSPageHistory::Forward(VRSObjectCode& code) {
    if (index >= top)
        return false;
    code = codes[++index];
    return true;
}
