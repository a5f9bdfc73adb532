/*
 * Checks how the font list, one object for the whole process behind Get(), turns a LOGFONTA into a
 * shared item and which character set that item's font is made in. Items outlive the test that
 * asked for them, so each test asks for faces and heights no other uses, from -17 to -22. The
 * preferred character set is shared in the same way: a test that changes it puts ANSI_CHARSET back
 * before it ends.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/VRSDrawContext.h"
#include "graphics/VRSMemoryDC.h"
#include "media/KTRichTextFontItem.h"
#include "media/KTRichTextFontList.h"

namespace {

using FontList = KTRichTextFontList;

LOGFONTA Font(const char* face, int32_t height) {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    FontList::SetFaceName(font, face);
    return font;
}

BYTE CharacterSetOf(HFONT font) {
    // GetObjectA gives back the values the font was created with, so this is the set the item
    // asked for, not what the font mapper picked.
    LOGFONTA made{};
    GetObjectA(font, sizeof made, &made);
    return made.lfCharSet;
}

class RichTextFontList : public testing::Test {
protected:
    // The context comes first because measuring takes its handle; it is also destroyed last.
    VRSMemoryDC dc{nullptr};
    VRSDrawContext measuring{dc.Get()};
};

TEST_F(RichTextFontList, LogFontsThatDifferOnlyPastTheFaceNameShareOneItem) {
    LOGFONTA clean = Font("Arial", -17);
    LOGFONTA dirty = clean;
    // "Arial" and its terminator fill bytes 0 to 5, so the names are equal as strings while the
    // structures differ in the 26 bytes after them.
    std::memset(dirty.lfFaceName + 6, 'x', sizeof dirty.lfFaceName - 6);
    const int32_t before = FontList::Get().GetCount();
    KTRichTextFontItem* item = FontList::Get().GetFontItem(dirty, measuring);
    EXPECT_EQ(FontList::Get().GetFontItem(clean, measuring), item);
    EXPECT_EQ(FontList::Get().GetCount(), before + 1);
    EXPECT_GT(item->GetMetrics().tmHeight, 0);
    // Another height is another font.
    EXPECT_NE(FontList::Get().GetFontItem(Font("Arial", -18), measuring), item);
}

// A face name never runs past its 32 bytes: a longer name is cut to 31
// characters, and a field without a terminator is cut there too.
TEST_F(RichTextFontList, FaceNamesAreCutToThirtyOneCharacters) {
    LOGFONTA font{};
    FontList::SetFaceName(font, "A face name of forty characters, no less");
    EXPECT_EQ(std::strlen(font.lfFaceName), 31u);
    EXPECT_EQ(std::memcmp(font.lfFaceName, "A face name of forty characters", 31), 0);

    LOGFONTA unterminated = Font("", -19);
    std::memset(unterminated.lfFaceName, 'y', sizeof unterminated.lfFaceName);
    KTRichTextFontItem* item = FontList::Get().GetFontItem(unterminated, measuring);
    EXPECT_EQ(item->GetLogFont().lfFaceName[31], '\0');
    EXPECT_EQ(std::strlen(item->GetLogFont().lfFaceName), 31u);
}

// Wine's own Symbol font lies in its data folder, which the test prefix does
// not load by itself: the test adds it for this process.
TEST_F(RichTextFontList, ASymbolFontIsMadeInTheSymbolSet) {
    const char* wineSymbol = "Z:\\usr\\share\\wine\\fonts\\symbol.ttf";
    ASSERT_GT(AddFontResourceExA(wineSymbol, FR_PRIVATE, nullptr), 0);
    KTRichTextFontItem* symbol = FontList::Get().GetFontItem(Font("Symbol", -20), measuring);
    ASSERT_NE(symbol->GetFont(), nullptr);
    // Read while the font resource is still loaded, as GetFont must find the face to settle its
    // set.
    EXPECT_EQ(CharacterSetOf(symbol->GetFont()), SYMBOL_CHARSET);
    RemoveFontResourceExA(wineSymbol, FR_PRIVATE, nullptr);
    KTRichTextFontItem* text = FontList::Get().GetFontItem(Font("Times New Roman", -20), measuring);
    EXPECT_EQ(CharacterSetOf(text->GetFont()), ANSI_CHARSET);
    // Asking twice gives the same handle, so callers share one font.
    EXPECT_EQ(text->GetFont(), text->GetFont());
}

TEST_F(RichTextFontList, TheFaceIsMadeInThePreferredSetWhereItHasIt) {
    FontList::SetPreferredCharacterSet(EASTEUROPE_CHARSET);
    KTRichTextFontItem* text = FontList::Get().GetFontItem(Font("Arial", -21), measuring);
    const BYTE made = CharacterSetOf(text->GetFont());
    // The set is restored before the check, so a failure can't carry it into later tests.
    FontList::SetPreferredCharacterSet(ANSI_CHARSET);
    EXPECT_EQ(made, EASTEUROPE_CHARSET);
    // A set the face lacks gives the default set.
    FontList::SetPreferredCharacterSet(SHIFTJIS_CHARSET);
    KTRichTextFontItem* other = FontList::Get().GetFontItem(Font("Arial", -22), measuring);
    const BYTE fallback = CharacterSetOf(other->GetFont());
    FontList::SetPreferredCharacterSet(ANSI_CHARSET);
    EXPECT_EQ(fallback, DEFAULT_CHARSET);
}

} // namespace
