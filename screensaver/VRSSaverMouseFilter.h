#pragma once
#include <cstdint>

// The first mouse moves after the saver starts are eaten until the pointer
// really leaves the place where it was first seen: a window that appears
// under the pointer is sent a move that is no movement. Positions are a
// mouse message's lParam; 0 stands for none seen yet.
class VRSSaverMouseFilter {
public:
    // True when the move is eaten. The move that shows the pointer left its
    // first place is eaten too; the moves after it pass.
    bool Eats(uint32_t position);
    // Eats moves again, from the place last seen (the display changed).
    void IgnoreAgain() { ignoring = true; }
    // Eats moves again, with no place seen (the saver starts anew).
    void Restart();

private:
    uint32_t lastPosition = 0;
    bool ignoring = true;
};
