/*
 * Decides which children a frame admits, from the category of their class code.
 */
#include "objects/pictures/VRSFrame.h"

bool VRSFrame::AcceptsChild(VRSClassCode classCode) {
    return VRSObjectCode::FromClassCode(classCode, 0).category == 1;
}
