#pragma once
// ColourText: a colour as six hex digits, blue first as COLORREF holds it,
// so that a failed comparison shows both colours readably.
//
//   EXPECT_EQ(ColourText(view.Pixel(3, 4)), ColourText(RGB(255, 0, 0)));   // "0000ff"
#include <cstdio>
#include <string>

#include <windows.h>

inline std::string ColourText(COLORREF colour) {
    char text[16];
    std::snprintf(text, sizeof text, "%06lx", colour);
    return text;
}
