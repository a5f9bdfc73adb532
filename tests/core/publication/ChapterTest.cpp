#include <gtest/gtest.h>

#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPage.h"
#include "core/publication/VRSPlayerPage.h"
#include "core/publication/VRSPlayerPublication.h"
#include "core/publication/VRSScreenMetrics.h"
#include "core/tree/VRSClassRegistry.h"
#include "foundation/VRSFileException.h"
#include "graphics/VRSPalette.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/support/PublicationFixture.h"
#include "tests/support/PublicationReading.h"
#include "tests/support/TestPublication.h"

namespace {

// ---- Chapters

TEST(ChapterRecord, ReadsEveryField) {
    ChapterFields f;
    f.windowWidth = 800;
    f.windowHeight = 600;
    f.ownWindow = 1;
    f.hasCaption = 1;
    f.title = "Maps";
    f.borderStyle = 1;
    f.positionX = 25;
    f.positionY = 75;
    f.clientWidth = 320;
    f.clientHeight = 240;
    f.extraStyle = 0x00010000;
    f.keepAspectRatio = 1;
    const auto publication = ReadOneChapter(f);
    ASSERT_TRUE(publication);
    VRSChapter* chapter = OnlyChapter(*publication);
    ASSERT_NE(chapter, nullptr);

    VRSRect size;
    chapter->GetWindowSize(size);
    EXPECT_EQ(size, VRSRect(0, 0, 800, 600));
    EXPECT_TRUE(chapter->HasOwnWindow());
    EXPECT_TRUE(chapter->KeepAspectRatio());
    KTString title;
    bool hasCaption = false;
    chapter->GetTitle(title, hasCaption);
    EXPECT_EQ(title, "Maps");
    EXPECT_TRUE(hasCaption);
    const VRSChapter::VRSChapterProperties& p = *chapter->GetProperties();
    EXPECT_EQ(p.positionX, 25);
    EXPECT_EQ(p.positionY, 75);
    EXPECT_EQ(p.clientWidth, 320);
    EXPECT_EQ(p.clientHeight, 240);
    EXPECT_EQ(p.extraStyle, 0x00010000u);
}

TEST(ChapterRecord, MissingFieldsTakeTheirDefaults) {
    const struct {
        int storedFields;
        bool readable;
        uint32_t extraStyle;
        int32_t clientWidth;
    } cases[] = {
        {9, true, 0x00CB0000, 640}, {8, true, 0x00CB0000, 640}, {7, true, 0, 640},
        {6, true, 0, 0},            {4, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored fields " << c.storedFields);
        ChapterFields fields;
        fields.storedFields = c.storedFields;
        const auto publication = ReadOneChapter(fields);
        ASSERT_TRUE(publication);
        VRSChapter* chapter = OnlyChapter(*publication);
        if (!c.readable) {
            // The publication drops the chapter and reads on.
            EXPECT_EQ(chapter, nullptr);
            EXPECT_EQ(publication->GetStartPage(), VRSObjectCode(0, 0, 0));
            continue;
        }
        ASSERT_NE(chapter, nullptr);
        EXPECT_EQ(chapter->GetProperties()->extraStyle, c.extraStyle);
        EXPECT_EQ(chapter->GetProperties()->clientWidth, c.clientWidth);
        EXPECT_EQ(chapter->GetProperties()->keepAspectRatio, false);
    }
}

TEST(ChapterWindow, StyleAndRectangle) {
    const VRSScreenMetrics screen = TestScreen();
    const struct {
        uint8_t ownWindow, hasCaption;
        uint32_t borderStyle;
        uint32_t style;
        int32_t width, height;
    } cases[] = {
        {0, 1, 0, 0x00F70000, -1, -1},
        {1, 1, 0, 0x80000000 | 0x00C00000 | 0x00340000 | 0x10000, 408, 328},
        {1, 1, 1, 0x80000000 | 0x00C00000 | 0x00B00000 | 0x10000, 408, 330}, // the vertical frame height
        {1, 0, 1, 0x80000000 | 0x00B00000 | 0x10000, 402, 302},
        {1, 0, 0, 0x80000000 | 0x00340000 | 0x10000, 408, 308},
        {1, 1, 9, 0x80000000 | 0x00C00000 | 0x10000, 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "own window " << int(c.ownWindow) << " caption " << int(c.hasCaption)
                                        << " border " << c.borderStyle);
        ChapterFields fields;
        fields.ownWindow = c.ownWindow;
        fields.hasCaption = c.hasCaption;
        fields.borderStyle = c.borderStyle;
        fields.clientWidth = 400;
        fields.clientHeight = 300;
        fields.extraStyle = 0x10000;
        const auto publication = ReadOneChapter(fields);
        ASSERT_TRUE(publication);
        VRSChapter* chapter = OnlyChapter(*publication);
        ASSERT_NE(chapter, nullptr);
        uint32_t style = 0;
        chapter->GetWindowStyle(style);
        EXPECT_EQ(style, c.style);
        int32_t x = -1, y = -1, width = -1, height = -1;
        EXPECT_EQ(chapter->GetWindowRect(screen, x, y, width, height), c.ownWindow != 0);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        if (!c.ownWindow) {
            EXPECT_EQ(x, -1);
        }
    }
}

TEST(ChapterRandomPages, NoPagesGivesNone) {
    const auto publication = ReadOneChapter(ChapterFields{}, 0);
    ASSERT_TRUE(publication);
    VRSChapter* chapter = OnlyChapter(*publication);
    ASSERT_NE(chapter, nullptr);
    VRSPage* page = nullptr;
    EXPECT_FALSE(chapter->RandomPage(PageCode(1), page));
    EXPECT_FALSE(chapter->NextShuffledPage(PageCode(1), page));
    EXPECT_EQ(page, nullptr);
}

TEST(ChapterRandomPages, OnePageIsAlwaysTheAnswer) {
    const auto publication = ReadOneChapter(ChapterFields{}, 1);
    ASSERT_TRUE(publication);
    VRSChapter* chapter = OnlyChapter(*publication);
    ASSERT_NE(chapter, nullptr);
    VRSPage* page = nullptr;
    EXPECT_TRUE(chapter->RandomPage(PageCode(1), page));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCode(), PageCode(1));
    EXPECT_TRUE(chapter->NextShuffledPage(PageCode(1), page));
    EXPECT_EQ(page->GetCode(), PageCode(1));
}

TEST(ChapterRandomPages, NeverTheCurrentPageAndEveryPageOncePerPass) {
    const auto publication = ReadOneChapter(ChapterFields{}, 3);
    ASSERT_TRUE(publication);
    VRSChapter* chapter = OnlyChapter(*publication);
    ASSERT_NE(chapter, nullptr);
    VRSPage* page = nullptr;
    ASSERT_TRUE(chapter->RandomPage(PageCode(1), page));
    VRSObjectCode current = page->GetCode();
    for (int step = 0; step < 300; ++step) {
        ASSERT_TRUE(chapter->NextShuffledPage(current, page));
        EXPECT_NE(page->GetCode(), current) << "step " << step;
        current = page->GetCode();
    }
    // From page 1 held still, three draws never give page 1.
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(chapter->NextShuffledPage(PageCode(1), page));
        EXPECT_NE(page->GetCode(), PageCode(1));
    }
}

TEST(ChapterRandomPages, PagesThatAllShareTheCurrentCodeStillGiveAnAnswer) {
    PublicationWriter writer;
    FolderWriter& chapter = WriteChapter(WritePublication(writer, PublicationRoot{}), 1, ChapterFields{});
    for (int p = 0; p < 3; ++p)
        WritePage(chapter, 7, PageFields{});
    const auto publication = ReadPublication(writer);
    ASSERT_TRUE(publication);
    VRSChapter* read = OnlyChapter(*publication);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetPages().size(), 3u);
    VRSPage* page = nullptr;
    EXPECT_TRUE(read->RandomPage(PageCode(7), page));
    EXPECT_TRUE(read->NextShuffledPage(PageCode(7), page));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCode(), PageCode(7));
}

} // namespace
