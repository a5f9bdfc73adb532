#include "presentation/effects/VRSBlockOrder.h"

#include <numeric>
#include <utility>

#include "foundation/VRSRandom.h"

namespace {

// The start of the zigzags and diagonals, orders 0 to 7, in the corners.
struct LineStart {
    bool fromRight, fromBottom;
    int32_t dx, dy, sc, sr;
};

constexpr LineStart LineStarts[] = {
    {true, false, -1, 0, 0, 1},   {true, false, -1, -1, -1, 1}, {true, true, 0, -1, -1, 0},
    {true, true, 1, -1, -1, -1},  {false, true, 1, 0, 0, -1},   {false, true, 1, 1, 1, -1},
    {false, false, 0, 1, 1, 0},   {false, false, -1, 1, 1, 1},
};

constexpr uint8_t InwardSpiralOrder = 8;
constexpr uint8_t OutwardSpiralOrder = 9;

} // namespace

VRSBlockOrder::VRSBlockOrder(int32_t columns, int32_t rows, uint8_t order)
    : columns(columns), rows(rows), order(order) {}

void VRSBlockOrder::Start() {
    column = row = 0;
    if (order < InwardSpiralOrder) {
        const LineStart& start = LineStarts[order];
        column = start.fromRight ? columns - 1 : 0;
        row = start.fromBottom ? rows - 1 : 0;
        dx = start.dx;
        dy = start.dy;
        sc = start.sc;
        sr = start.sr;
    } else if (order == InwardSpiralOrder) {
        dx = 0;
        dy = 1;
        left = 1;
        right = columns - 1;
        top = 0;
        bottom = rows - 1;
        // A single row starts on its bottom limit: the walk goes right at
        // once instead of down out of the grid.
        TurnAtLimit(1);
    } else if (order == OutwardSpiralOrder) {
        StartOutwardSpiral();
    } else if (order == Random) {
        Shuffle();
        Visit(shuffled.front());
    }
}

// The centre cell and the limits around it, by which side is longer and
// whether the shorter one is odd.
void VRSBlockOrder::StartOutwardSpiral() {
    const int32_t c = columns, n = rows;
    if (n < c) {
        row = (n - 1) / 2;
        top = row - 1;
        bottom = row + 1;
        if (n % 2) {
            const int32_t e = (n + 1) / 2;
            column = c - e;
            left = e - 1;
            right = c - e + 1;
            dx = -1;
        } else {
            column = n / 2;
            left = n / 2 - 1;
            right = c - n / 2;
            dx = 1;
        }
        dy = 0;
        return;
    }
    column = c / 2;
    left = c / 2 - 1;
    right = c / 2 + 1;
    dx = 0;
    if (c % 2) {
        const int32_t a = (c + 1) / 2;
        row = n - a;
        top = a - 2;
        bottom = n - a + 1;
        dy = -1;
    } else {
        const int32_t a = (c - 2) / 2;
        row = a;
        top = a - 1;
        bottom = n - a - 1;
        dy = 1;
    }
}

void VRSBlockOrder::Advance(int32_t done) {
    if (order < InwardSpiralOrder && order % 2 == 0)
        Zigzag();
    else if (order < InwardSpiralOrder)
        Diagonal();
    else if (order == InwardSpiralOrder)
        InwardSpiral();
    else if (order == OutwardSpiralOrder)
        OutwardSpiral();
    else if (order == Random && done >= 0 && size_t(done) < shuffled.size())
        Visit(shuffled[size_t(done)]);
}

// Along the line; past its end, one line on and back the other way.
void VRSBlockOrder::Zigzag() {
    if (Inside(column + dx, row + dy)) {
        column += dx;
        row += dy;
        return;
    }
    column += sc;
    row += sr;
    dx = -dx;
    dy = -dy;
}

void VRSBlockOrder::Diagonal() {
    int32_t c = column + dx, r = row + dy;
    if (c < 0 || c >= columns) {
        c = column;
        r = row + sr;
        if (r < 0 || r >= rows) {
            c = column + sc;
            r = row;
        }
        dx = -dx;
        dy = -dy;
    }
    if (r < 0 || r >= rows) {
        const int32_t across = c + sc - dx;
        if (across >= 0 && across < columns) {
            c = across;
            r = r - dy;
        } else {
            c = c - dx;
            r = r + sr - dy;
        }
        dx = -dx;
        dy = -dy;
    }
    if (!Inside(c, r))
        c = r = 0;
    column = c;
    row = r;
}

// Down, right, up, left, each limit closing in as the walk reaches it.
void VRSBlockOrder::InwardSpiral() {
    column += dx;
    row += dy;
    TurnAtLimit(1);
}

// Left, up, right, down, each limit moving out as the walk reaches it.
void VRSBlockOrder::OutwardSpiral() {
    column += dx;
    row += dy;
    TurnAtLimit(-1);
}

// On the limit ahead, the limit moves by `closing` toward the grid's
// inside (1) or away from it (-1), and the walk turns: clockwise inward,
// counter-clockwise outward.
void VRSBlockOrder::TurnAtLimit(int32_t closing) {
    if (dx < 0 && column == left)
        left += closing;
    else if (dx > 0 && column == right)
        right -= closing;
    else if (dy < 0 && row == top)
        top += closing;
    else if (dy > 0 && row == bottom)
        bottom -= closing;
    else
        return;
    const int32_t oldDx = dx;
    dx = closing * dy;
    dy = -closing * oldDx;
}

// Once at the start, so that each cell then costs one step: picking each
// next cell among those left would scan the grid a cell, and a grid of a
// cell a pixel would hold the player for hours.
void VRSBlockOrder::Shuffle() {
    shuffled.resize(size_t(columns) * size_t(rows));
    std::iota(shuffled.begin(), shuffled.end(), 0);
    for (size_t left = shuffled.size(); left > 1; --left) {
        const uint32_t wide = uint32_t(VRSRandom::Next()) << 15 | uint32_t(VRSRandom::Next());
        std::swap(shuffled[left - 1], shuffled[wide % left]);
    }
}

void VRSBlockOrder::Visit(int32_t cell) {
    column = cell % columns;
    row = cell / columns;
}
