#include <gtest/gtest.h>

#include <windows.h>

#include "graphics/VRSMemoryDC.h"
#include "graphics/VRSSelectedObject.h"

namespace {

HFONT NewFont(int height) {
    LOGFONTA font{};
    font.lfHeight = height;
    return CreateFontIndirectA(&font);
}

// One selection holding in turn objects of the same kind, of another kind and
// in another context: each context is left with what it held before, and
// each owned object is deleted once nothing holds it.
TEST(SelectedObject, EachContextGetsBackWhatItHeldAndOwnedObjectsGo) {
    VRSMemoryDC first(nullptr);
    VRSMemoryDC second(nullptr);
    const HGDIOBJ firstFont = GetCurrentObject(first.Get(), OBJ_FONT);
    const HGDIOBJ firstPen = GetCurrentObject(first.Get(), OBJ_PEN);
    const HGDIOBJ secondFont = GetCurrentObject(second.Get(), OBJ_FONT);
    const HFONT owned = NewFont(-20);
    const HFONT borrowed = NewFont(-30);
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    {
        VRSSelectedObject selected;
        ASSERT_TRUE(selected.Select(first.Get(), owned, true));
        EXPECT_EQ(GetCurrentObject(first.Get(), OBJ_FONT), owned);
        ASSERT_TRUE(selected.Select(first.Get(), owned, false)); // held again: still owned
        ASSERT_TRUE(selected.Select(first.Get(), borrowed, false));
        EXPECT_EQ(GetCurrentObject(first.Get(), OBJ_FONT), borrowed);
        EXPECT_EQ(GetObjectType(owned), 0u);
        ASSERT_TRUE(selected.Select(first.Get(), pen, false));
        EXPECT_EQ(GetCurrentObject(first.Get(), OBJ_FONT), firstFont);
        EXPECT_EQ(GetCurrentObject(first.Get(), OBJ_PEN), pen);
        ASSERT_TRUE(selected.Select(second.Get(), borrowed, false));
        EXPECT_EQ(GetCurrentObject(first.Get(), OBJ_PEN), firstPen);
        EXPECT_EQ(GetCurrentObject(second.Get(), OBJ_FONT), borrowed);
        EXPECT_FALSE(selected.Select(second.Get(), nullptr, false));
        EXPECT_EQ(GetCurrentObject(second.Get(), OBJ_FONT), secondFont);
        ASSERT_TRUE(selected.Select(second.Get(), borrowed, false));
    }
    EXPECT_EQ(GetCurrentObject(second.Get(), OBJ_FONT), secondFont);
    EXPECT_EQ(GetObjectType(borrowed), DWORD(OBJ_FONT));
    DeleteObject(borrowed);
    DeleteObject(pen);
}

} // namespace
