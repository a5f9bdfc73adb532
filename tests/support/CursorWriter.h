#pragma once
// CursorWriter: the bytes of a cursor file (.cur) with one 32 x 32
// monochrome image, a black square on a transparent ground, for tests that
// load cursors from files.
//
//   TempFile file(CursorFile(4, 4), ".cur");   // hot spot at (4, 4)
#include <cstdint>
#include <vector>

std::vector<uint8_t> CursorFile(uint16_t hotX = 0, uint16_t hotY = 0);
