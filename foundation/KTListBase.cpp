/*
 * Hands out a list's cursors to walks and takes them back, keeping the count of active walks in
 * step.
 */
#include "foundation/KTListBase.h"

KTListBase::KTListBase(int cursorCount)
    : cursorCount(cursorCount < 1 ? 1 : (cursorCount > MaxCursors ? MaxCursors : cursorCount)) {}

bool KTListBase::AcquireCursor(int& index) {
    for (int i = 0; i < cursorCount; ++i) {
        if (!inUse[i]) {
            inUse[i] = 1;
            // Cleared, so Next before First yields nothing.
            cursor[i] = CursorPosition{};
            index = i;
            LockIteration();
            return true;
        }
    }
    return false;
}

void KTListBase::ReleaseCursor(int index) {
    // A repeated release stops here, or the count would drop twice.
    if (!IsValidCursor(index))
        return;
    inUse[index] = 0;
    cursor[index] = CursorPosition{};
    UnlockIteration();
}
