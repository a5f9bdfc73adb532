#include <gtest/gtest.h>

#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPage.h"
#include "core/publication/VRSPlayerPage.h"
#include "core/publication/VRSPlayerPublication.h"
#include "core/publication/VRSScreenMetrics.h"
#include "core/tree/VRSClassRegistry.h"
#include "foundation/VRSFileException.h"
#include "graphics/VRSPalette.h"
#include "media/KTRichTextFontList.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/support/PublicationFixture.h"
#include "tests/support/PublicationReading.h"
#include "tests/support/TestPublication.h"

namespace {

// ---- The publication's record

TEST(PublicationRecord, ReadsEveryField) {
    PublicationRoot root;
    PublicationFields& f = root.fields;
    f.hasCaption = 0;
    f.title = "Atlas";
    f.borderStyle = 0;
    f.positionX = 10;
    f.positionY = 90;
    f.clientWidth = 800;
    f.clientHeight = 600;
    f.changeDisplayMode = 1;
    f.fullScreen = 1;
    f.windowStyle = 0x00C00000;
    f.flags = 0x647;
    f.idleSeconds = 120;
    f.idlePage = {0, 4, 7};
    f.exitPage = {0, 4, 9};
    f.exitStaySeconds = 0xFFFFFFFF;
    f.exitPassword = "bye";
    f.displayMode = 3;
    f.cursor = "hand.cur";
    f.busyCursor = "wait.cur";
    f.defaultPageColour = 0x00123456;
    f.characterSet = 238;
    f.hasChapterPasswords = 1;
    f.chapterPasswords = {{"open", {{0, 2, 1}, {0, 2, 3}}}, {"", {{0, 2, 2}}}};
    f.refusedPage = {0, 4, 11};
    f.askMode = 0;
    PublicationWriter writer;
    WritePublication(writer, root);

    const auto publication = ReadPublication(writer);
    ASSERT_TRUE(publication);
    const VRSPublication::VRSPublicationProperties& p = *publication->GetProperties();
    EXPECT_FALSE(p.hasCaption);
    EXPECT_EQ(p.title, "Atlas");
    EXPECT_EQ(p.borderStyle, 0u);
    EXPECT_EQ(p.positionX, 10);
    EXPECT_EQ(p.positionY, 90);
    EXPECT_EQ(p.clientWidth, 800);
    EXPECT_EQ(p.clientHeight, 600);
    EXPECT_TRUE(p.changeDisplayMode);
    EXPECT_TRUE(p.fullScreen);
    EXPECT_EQ(p.windowStyle, 0x00C00000u);
    EXPECT_EQ(p.flags, 0x647u);
    EXPECT_EQ(p.idleSeconds, 120u);
    EXPECT_EQ(p.idlePage, VRSObjectCode(0, 4, 7));
    EXPECT_EQ(p.exitPage, VRSObjectCode(0, 4, 9));
    EXPECT_EQ(p.exitStaySeconds, VRSPublication::VRSPublicationProperties::StayUntilQuit);
    EXPECT_EQ(p.exitPassword, "bye");
    EXPECT_EQ(p.displayMode, 3);
    EXPECT_EQ(p.cursor.path, "hand.cur");
    EXPECT_EQ(p.busyCursor.path, "wait.cur");
    EXPECT_EQ(p.defaultPageColour, 0x00123456u);
    EXPECT_EQ(p.characterSet, 238);
    EXPECT_EQ(KTRichTextFontList::GetPreferredCharacterSet(), 238);
    KTRichTextFontList::SetPreferredCharacterSet(ANSI_CHARSET);
    EXPECT_TRUE(p.hasChapterPasswords);
    ASSERT_EQ(p.chapterPasswords.GetCount(), 2);
    const VRSPasswordList::Password* open = p.chapterPasswords.GetAt(0);
    EXPECT_EQ(open->text, "open");
    ASSERT_EQ(open->codes.GetCount(), 2);
    VRSObjectCode chapter;
    EXPECT_TRUE(open->codes.GetAt(chapter, 1));
    EXPECT_EQ(chapter, VRSObjectCode(0, 2, 3));
    EXPECT_EQ(p.chapterPasswords.GetAt(1)->text, "");
    EXPECT_EQ(p.chapterPasswords.GetAt(1)->codes.GetCount(), 1);
    EXPECT_EQ(p.refusedPage, VRSObjectCode(0, 4, 11));
    EXPECT_EQ(p.askMode, 0);
}

TEST(PublicationRecord, RecordBeforeTheFlagWordQuitsOnNeitherKey) {
    PublicationRoot root;
    root.fields.storedFields = 8;
    PublicationWriter writer;
    WritePublication(writer, root);

    const auto publication = ReadPublication(writer);
    ASSERT_TRUE(publication);
    const VRSPublication::VRSPublicationProperties& p = *publication->GetProperties();
    EXPECT_EQ(p.flags, 0u);
    EXPECT_EQ(p.idleSeconds, 600u);
    EXPECT_EQ(p.idlePage, VRSObjectCode(0, 0, 0));
    EXPECT_EQ(p.exitStaySeconds, 30);
    EXPECT_EQ(p.exitPassword, "");
    EXPECT_EQ(p.defaultPageColour, 0u);
    EXPECT_EQ(p.askMode, 1);
    EXPECT_FALSE(publication->EscapeQuits());
    EXPECT_FALSE(publication->CloseQuits());
}

TEST(PublicationRecord, RecordEndingInsideTheWindowFieldsFailsTheRead) {
    PublicationRoot root;
    root.fields.storedFields = 5;
    PublicationWriter writer;
    WritePublication(writer, root);
    EXPECT_THROW(ReadPublication(writer), VRSFileNonFatalException);
}

TEST(PublicationRecord, PasswordFieldsAreReadOnlyWithTheSwitchOn) {
    PublicationRoot root;
    root.fields.hasChapterPasswords = 0;
    root.fields.storesPasswordFields = true;
    root.fields.chapterPasswords = {{"open", {{0, 2, 1}}}};
    root.fields.refusedPage = {0, 4, 3};
    root.fields.askMode = 0;
    PublicationWriter writer;
    WritePublication(writer, root);

    const auto publication = ReadPublication(writer);
    ASSERT_TRUE(publication);
    EXPECT_EQ(publication->GetProperties()->chapterPasswords.GetCount(), 0);
    EXPECT_EQ(publication->GetProperties()->askMode, 1);
    EXPECT_EQ(publication->GetRefusedPage(), VRSObjectCode(0, 0, 0));
}

TEST(PublicationRecord, PasswordListEndingInsideACodeListKeepsTheCodesRead) {
    PublicationRoot root;
    root.fields.hasChapterPasswords = 1;
    root.fields.chapterPasswords = {{"open", {{0, 2, 1}, {0, 2, 2}}, false}};
    root.fields.storedFields = 21;
    PublicationWriter writer;
    WritePublication(writer, root);

    const auto publication = ReadPublication(writer);
    ASSERT_TRUE(publication);
    const VRSPasswordList& list = publication->GetProperties()->chapterPasswords;
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0)->codes.GetCount(), 2);
    EXPECT_EQ(publication->GetRefusedPage(), VRSObjectCode(0, 0, 0));
    EXPECT_EQ(publication->GetProperties()->askMode, 1);
}

TEST(PublicationRecord, PasswordCountBeyondTheRecordFailsTheRead) {
    PublicationRoot root;
    root.fields.hasChapterPasswords = 1;
    root.fields.chapterPasswords = {{"open", {{0, 2, 1}}}};
    root.fields.passwordCount = 0xFFFF;
    root.fields.storedFields = 21;
    PublicationWriter writer;
    WritePublication(writer, root);
    EXPECT_THROW(ReadPublication(writer), VRSFileIncompleteReadException);
}

// ---- Colour depth, palette and the requests for the outside libraries

TEST(PublicationColours, DepthDecidesThePalette) {
    const struct {
        bool storesDepth;
        int32_t depth;
        bool paletteDevice;
        int32_t expectedDepth;
        int32_t expectedColours; // -1: no palette
    } cases[] = {
        {false, 0, false, 24, -1}, {true, 8, false, 8, 3},   {true, 8, true, 8, 3},
        {true, 16, true, 16, 256}, {true, 16, false, 16, -1}, {true, 24, false, 24, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " palette device " << c.paletteDevice);
        VRSScreenMetrics screen = TestScreen();
        screen.paletteDevice = c.paletteDevice;
        ScreenScope scope(screen);
        PublicationRoot root;
        root.storesColourDepth = c.storesDepth;
        root.colourDepth = c.depth;
        root.palette = {0x000000FF, 0x0000FF00, 0x00FF0000};
        PublicationWriter writer;
        WritePublication(writer, root);

        const auto publication = ReadPublication(writer);
        ASSERT_TRUE(publication);
        EXPECT_EQ(publication->GetColourDepth(), c.expectedDepth);
        VRSPalette* palette = publication->GetPalette();
        if (c.expectedColours < 0) {
            EXPECT_EQ(palette, nullptr);
            continue;
        }
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(palette->GetCount(), c.expectedColours);
        if (c.depth == 8) {
            EXPECT_EQ(palette->NearestIndex(0x0000FF00), 1); // the stored colours, in order
        }
    }
}

TEST(PublicationColours, SearchDictionaryIsHeldOnlyWhenTheEntryHoldsIt) {
    const std::vector<uint8_t> words = {'a', 't', 'l', 'a', 's'};
    const struct {
        std::vector<uint8_t> stored;
        int64_t length;
        std::vector<uint8_t> expected;
    } cases[] = {
        {{}, 0, {}},
        {words, -1, words},
        {words, 0x7FFFFFF0, {}}, // a length the entry cannot hold allocates nothing
        {words, 6, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored length " << c.length);
        PublicationRoot root;
        root.dictionary = c.stored;
        root.dictionaryLength = c.length;
        root.needsControlLibrary = 1;
        root.fields.title = "after the dictionary";
        PublicationWriter writer;
        WritePublication(writer, root);

        const auto publication = ReadPublication(writer);
        ASSERT_TRUE(publication);
        EXPECT_EQ(publication->TakeSearchDictionary(), c.expected);
        EXPECT_TRUE(publication->TakeSearchDictionary().empty());
        EXPECT_TRUE(publication->NeedsControlLibrary());
        EXPECT_EQ(publication->GetProperties()->title, "after the dictionary");
    }
}

// ---- The main window

TEST(PublicationWindow, RectangleAndStyle) {
    const VRSScreenMetrics screen = TestScreen();
    const struct {
        uint8_t fullScreen, hasCaption;
        uint32_t borderStyle;
        int32_t clientWidth, clientHeight, positionX, positionY;
        int32_t x, y, width, height;
        uint32_t style;
    } cases[] = {
        // 200 free pixels on each axis at 50 %: x = 100, y = 99 (99.9999977 truncated).
        {0, 1, 1, 792, 572, 50, 50, 100, 99, 800, 600, 0x00CB0000},
        {0, 1, 0, 792, 572, 0, 100, 0, 199, 800, 600, 0x00CB0000},
        {0, 0, 1, 798, 598, 50, 50, 100, 99, 800, 600, 0x00CB0000},
        {0, 0, 0, 792, 592, 50, 50, 100, 99, 800, 600, 0x00CB0000},
        {0, 1, 7, 792, 572, 0, 0, 0, 0, 0, 20, 0x00CB0000}, // an unknown style: the caption alone
        {1, 1, 1, 640, 480, 50, 50, 0, 0, 1000, 800, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "border " << c.borderStyle << " caption " << int(c.hasCaption)
                                        << " full screen " << int(c.fullScreen));
        PublicationRoot root;
        root.fields.fullScreen = c.fullScreen;
        root.fields.hasCaption = c.hasCaption;
        root.fields.borderStyle = c.borderStyle;
        root.fields.clientWidth = c.clientWidth;
        root.fields.clientHeight = c.clientHeight;
        root.fields.positionX = c.positionX;
        root.fields.positionY = c.positionY;
        PublicationWriter writer;
        WritePublication(writer, root);
        const auto publication = ReadPublication(writer);
        ASSERT_TRUE(publication);

        int32_t x = -1, y = -1, width = -1, height = -1;
        EXPECT_TRUE(publication->GetWindowRect(screen, x, y, width, height));
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        uint32_t style = 1;
        publication->GetWindowStyle(style);
        EXPECT_EQ(style, c.style);
    }
}

TEST(PublicationWindow, FlagAccessors) {
    const struct {
        uint32_t flags;
        uint8_t fullScreen;
        bool escape, close, bookmarks, topmost, edgeScroll;
    } cases[] = {
        {0x010, 0, true, false, false, false, false}, {0x020, 0, false, true, false, false, false},
        {0x100, 0, false, false, true, false, false}, {0x200, 0, false, false, false, true, false},
        {0x400, 0, false, false, false, false, false}, {0x400, 1, false, false, false, false, true},
        {0x0CF, 1, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " full screen " << int(c.fullScreen));
        PublicationRoot root;
        root.fields.flags = c.flags;
        root.fields.fullScreen = c.fullScreen;
        PublicationWriter writer;
        WritePublication(writer, root);
        const auto publication = ReadPublication(writer);
        ASSERT_TRUE(publication);
        EXPECT_EQ(publication->EscapeQuits(), c.escape);
        EXPECT_EQ(publication->CloseQuits(), c.close);
        EXPECT_EQ(publication->KeepsBookmarkList(), c.bookmarks);
        EXPECT_EQ(publication->IsTopmost(), c.topmost);
        EXPECT_EQ(publication->UsesEdgeScroll(), c.edgeScroll);
    }
}

// ---- Finding pages and stepping through them

TEST(PublicationPages, StepsWithinAChapterAndIntoTheAdjacentOneOnly) {
    // Chapters of 2, 1, 0 and 2 pages: pages 1 2 | 3 | - | 4 5.
    const auto publication = ReadChapters({2, 1, 0, 2});
    ASSERT_TRUE(publication);
    const struct {
        int32_t from;
        int32_t next;     // 0: none
        int32_t previous; // 0: none
    } cases[] = {
        {1, 2, 0}, {2, 3, 1}, {3, 0, 2}, {4, 5, 0}, {5, 0, 4}, {99, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from page " << c.from);
        VRSPage* page = nullptr;
        EXPECT_EQ(publication->GetNextPage(PageCode(c.from), page), c.next != 0);
        if (c.next) {
            EXPECT_EQ(page->GetCode(), PageCode(c.next));
        }
        page = nullptr;
        EXPECT_EQ(publication->GetPreviousPage(PageCode(c.from), page), c.previous != 0);
        if (c.previous) {
            EXPECT_EQ(page->GetCode(), PageCode(c.previous));
        }
    }
}

TEST(PublicationPages, FindPageAndStartPage) {
    const auto publication = ReadChapters({2, 1});
    ASSERT_TRUE(publication);
    VRSPage* page = nullptr;
    ASSERT_TRUE(publication->FindPage(MakeClassCode(0, 4), 3, page));
    EXPECT_EQ(page->GetCode(), PageCode(3));
    EXPECT_EQ(page->GetChapter()->GetCode(), VRSObjectCode(0, 2, 2));
    EXPECT_FALSE(publication->FindPage(MakeClassCode(0, 4), 4, page));
    EXPECT_FALSE(publication->FindPage(MakeClassCode(0, 2), 1, page)); // a chapter is no page
    EXPECT_EQ(publication->GetStartPage(), PageCode(1));
    EXPECT_EQ(publication->GetFirstChapterCode(), VRSObjectCode(0, 2, 1));
}

TEST(PublicationPages, FirstChapterWithoutPagesGivesNoStartPage) {
    const auto empty = ReadChapters({});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetStartPage(), VRSObjectCode(0, 0, 0));
    EXPECT_EQ(empty->GetFirstChapterCode(), VRSObjectCode(0, 0, 0));
    const auto firstEmpty = ReadChapters({0, 2});
    ASSERT_TRUE(firstEmpty);
    EXPECT_EQ(firstEmpty->GetStartPage(), VRSObjectCode(0, 0, 0));
    VRSPage* page = nullptr;
    EXPECT_TRUE(firstEmpty->FindPage(MakeClassCode(0, 4), 1, page));
}

TEST(PublicationPages, ChapterPasswordsOffLetEveryChapterIn) {
    const auto publication = ReadChapters({1});
    ASSERT_TRUE(publication);
    EXPECT_TRUE(publication->CheckChapterPassword(VRSObjectCode(0, 2, 1)));
}

} // namespace
