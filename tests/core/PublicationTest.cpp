/*
 * Writes small publications with the fixture's writers, reads them back and checks the objects
 * that come out: the publication, its chapters and its pages. The helpers at the top build on one
 * another. A test fills field structures, a writer turns them into folders and records, and
 * ReadPublication makes the root through the class registry and lets it read the tree. The tests
 * then check stored values, the defaults of records cut short, which damage drops a part and which
 * fails the whole read, window geometry, and stepping or drawing pages. Chapters and pages are
 * reached by plain pointers, so a test keeps its publication alive while it uses them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/VRSChapter.h"
#include "core/VRSClassRegistry.h"
#include "core/VRSPage.h"
#include "core/VRSPlayerClasses.h"
#include "core/VRSPlayerPage.h"
#include "core/VRSPlayerPublication.h"
#include "core/VRSScreenMetrics.h"
#include "graphics/VRSPalette.h"
#include "tests/support/PublicationFixture.h"
#include "tests/support/TestPublication.h"
#include "vrsfile/VRSFileException.h"

namespace {

// Reads the root of slot 0 as the application does: the registry makes the
// object for the 4-byte key, which then reads the whole tree.
std::unique_ptr<VRSPlayerPublication> ReadPublication(const PublicationWriter& writer) {
    // The registry must know the classes before Create below can make the root. Each read calls
    // this again, so registering twice in one process has to be harmless.
    RegisterPlayerClasses();
    TestPublication file(writer);
    file.Open(SlotKey(0), true, true);
    // The base-class pointer owns the object until the end of the read. If the cast fails or Read
    // throws, the half-read object is deleted on the way out.
    std::unique_ptr<VRSCodedObject> root(VRSClassRegistry::Instance().Create(MakeClassCode(0, 1), -1));
    auto* publication = dynamic_cast<VRSPlayerPublication*>(root.get());
    if (!publication)
        return nullptr;
    publication->Read(file.File());
    // The folder is closed only after the whole tree has been read from it.
    file->CloseFolder();
    // Both pointers name the same object, so the first gives up ownership before the second takes
    // it; otherwise the object would be deleted twice.
    root.release();
    return std::unique_ptr<VRSPlayerPublication>(publication);
}

// Chapters of pages numbered from 1, page instances numbered on across chapters.
std::unique_ptr<VRSPlayerPublication> ReadChapters(const std::vector<int>& pagesPerChapter) {
    PublicationWriter writer;
    FolderWriter& root = WritePublication(writer, PublicationRoot{});
    // The counter lives outside the chapter loop, so page numbers do not start again in a new
    // chapter. That lets one number identify a page in the whole publication.
    int32_t page = 1;
    for (size_t c = 0; c < pagesPerChapter.size(); ++c) {
        FolderWriter& chapter = WriteChapter(root, int32_t(c + 1), ChapterFields{});
        for (int p = 0; p < pagesPerChapter[c]; ++p)
            WritePage(chapter, page++, PageFields{});
    }
    return ReadPublication(writer);
}

// Pages have the class pair 0, 4 throughout these tests, so a test can name a page by its instance
// number alone.
VRSObjectCode PageCode(int32_t instance) { return VRSObjectCode(0, 4, instance); }

// Metrics of a screen of 1000 x 800 whose frames are easy to tell apart.
VRSScreenMetrics TestScreen() {
    VRSScreenMetrics metrics;
    metrics.screenWidth = 1000;
    metrics.screenHeight = 800;
    metrics.captionHeight = 20;
    // Frame width and height differ so that an expected size shows which was added. A client
    // height of 300 under the 20-pixel caption becomes 300 + 20 + 2 * 4 = 328 with the first and
    // 300 + 20 + 2 * 5 = 330 with the second.
    metrics.frameWidth = 4;
    metrics.frameHeight = 5;
    metrics.borderWidth = 1;
    return metrics;
}

// Puts the given metrics in force for the length of a block. The end of the block installs null
// and does not bring back what was installed before, so scopes should not be nested.
class ScreenScope {
public:
    // The parameter hides the member of the same name. The address installed must be the member's,
    // because the caller's object may be gone before the scope ends.
    explicit ScreenScope(const VRSScreenMetrics& metrics) : metrics(metrics) { VRSScreenMetrics::Install(&this->metrics); }
    ~ScreenScope() { VRSScreenMetrics::Install(nullptr); }

private:
    VRSScreenMetrics metrics;
};

// ---- The publication's record

TEST(PublicationRecord, ReadsEveryField) {
    // The idle time, exit stay and ask mode set here differ from the defaults that the next test
    // shows (600, 30 and 1), so a reader that skipped one of them would be caught.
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
    // A stay with all bits set is not a number of seconds: it has to come back as the
    // StayUntilQuit constant.
    f.exitStaySeconds = 0xFFFFFFFF;
    f.exitPassword = "bye";
    f.displayMode = 3;
    f.cursor = "hand.cur";
    f.busyCursor = "wait.cur";
    f.defaultPageColour = 0x00123456;
    f.characterSet = 238;
    f.hasChapterPasswords = 1;
    // The first password opens two chapters with a gap between their numbers, 1 and 3, so that the
    // second code cannot be mistaken for a running count. The second password has an empty text
    // and must still count as an entry with its own code.
    f.chapterPasswords = {{"open", {{0, 2, 1}, {0, 2, 3}}}, {"", {{0, 2, 2}}}};
    f.refusedPage = {0, 4, 11};
    f.askMode = 0;
    PublicationWriter writer;
    WritePublication(writer, root);

    const auto publication = ReadPublication(writer);
    // Later lines dereference the result, so a null publication has to end the test here instead
    // of just being recorded as a failure.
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
    EXPECT_TRUE(p.hasChapterPasswords);
    ASSERT_EQ(p.chapterPasswords.GetCount(), 2);
    const VRSPasswordList::Password* open = p.chapterPasswords.GetAt(0);
    EXPECT_EQ(open->text, "open");
    ASSERT_EQ(open->codes.GetCount(), 2);
    VRSObjectCode chapter;
    // The list returns the code through its first argument and reports success as its result.
    // Index 1 is the second code stored, chapter 3.
    EXPECT_TRUE(open->codes.GetAt(chapter, 1));
    EXPECT_EQ(chapter, VRSObjectCode(0, 2, 3));
    EXPECT_EQ(p.chapterPasswords.GetAt(1)->text, "");
    EXPECT_EQ(p.chapterPasswords.GetAt(1)->codes.GetCount(), 1);
    EXPECT_EQ(p.refusedPage, VRSObjectCode(0, 4, 11));
    EXPECT_EQ(p.askMode, 0);
}

// A record of eight fields is still readable, and what it lacks takes defaults. The flag word
// becomes 0, which holds neither 0x010 nor 0x020, the bits that FlagAccessors ties to EscapeQuits
// and CloseQuits.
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

// Five fields are too few: here the read throws, while a record of eight fields is filled up with
// defaults. No publication comes back, and the partly read root is freed as the exception leaves
// ReadPublication.
TEST(PublicationRecord, RecordEndingInsideTheWindowFieldsFailsTheRead) {
    PublicationRoot root;
    root.fields.storedFields = 5;
    PublicationWriter writer;
    WritePublication(writer, root);
    EXPECT_THROW(ReadPublication(writer), VRSFileNonFatalException);
}

// The password fields are written although the switch is off, so there is something for the reader
// to take by mistake. The stored ask mode 0 and refused page 3 must not show: the mode stays at
// its default 1, the page code at zero and the list empty.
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

// Data that runs out among a password's codes does not fail the read. The password stays in the
// list with both codes already read, and the fields that would follow, the refused page and the
// ask mode, take their defaults.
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

// The count claims 65535 passwords while one is stored. Running out of data where another password
// is due is an error, unlike running out inside a code list, which the test above accepts.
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
    // Without a stored depth the publication takes 24. At depth 8 it has a palette of its three
    // stored colours whatever the device. At 16 it has one of 256 colours, but only on a palette
    // device, and at 24 it has none.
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
        // The metrics must be installed before the read, since the expected palette depends on the
        // device. Being declared ahead of the publication, the scope also ends after it, so the
        // publication is destroyed while the metrics are still in force.
        ScreenScope scope(screen);
        PublicationRoot root;
        root.storesColourDepth = c.storesDepth;
        root.colourDepth = c.depth;
        // The three colours are written in every case, including those that expect no palette, so
        // their presence alone must not produce one.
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
        // Only at depth 8 does the palette consist of the stored colours, so only there does an
        // index mean a stored position.
        if (c.depth == 8)
            EXPECT_EQ(palette->NearestIndex(0x0000FF00), 1); // the stored colours, in order
    }
}

// With -1 as the length the five stored bytes come back whole. A length of 6 claims one byte more
// than there is and gives an empty dictionary, not a part of one.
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
        // The title proves that the reader finds its place again after the dictionary, even when
        // the length stored with it was wrong.
        root.fields.title = "after the dictionary";
        PublicationWriter writer;
        WritePublication(writer, root);

        const auto publication = ReadPublication(writer);
        ASSERT_TRUE(publication);
        // Taking the dictionary hands it over and leaves the publication without it, so the second
        // call gives an empty one. A caller that needs the words later has to keep them.
        EXPECT_EQ(publication->TakeSearchDictionary(), c.expected);
        EXPECT_TRUE(publication->TakeSearchDictionary().empty());
        EXPECT_TRUE(publication->NeedsControlLibrary());
        EXPECT_EQ(publication->GetProperties()->title, "after the dictionary");
    }
}

// ---- The main window

TEST(PublicationWindow, RectangleAndStyle) {
    const VRSScreenMetrics screen = TestScreen();
    // The frame is added to the client size. In the first row the width is 792 + 2 * 4 = 800 and
    // the height 572 + 20 + 2 * 4 = 600. Without a caption, border style 1 adds one pixel a side,
    // 798 + 2 = 800. Full screen ignores the stored size and position and takes the whole 1000 x
    // 800 screen.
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

        // No case expects -1, so a value that GetWindowRect left unset would show.
        int32_t x = -1, y = -1, width = -1, height = -1;
        EXPECT_TRUE(publication->GetWindowRect(screen, x, y, width, height));
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        // Starts at 1 because the full-screen case expects 0; from a start of 0, a call that set
        // nothing would pass there.
        uint32_t style = 1;
        publication->GetWindowStyle(style);
        EXPECT_EQ(style, c.style);
    }
}

// The first rows set one bit at a time, so an accessor that tests the wrong bit fails in two
// columns. Edge scrolling needs bit 0x400 and full screen together. The last row sets the low bits
// that belong to none of these accessors, and all five must stay false.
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

// ---- Chapters

VRSChapter* OnlyChapter(VRSPublication& publication) {
    // Anything but exactly one chapter gives null, so a chapter dropped during the read looks like
    // null to the tests. The pointer belongs to the publication.
    const std::vector<VRSChapter*> chapters = publication.GetChapters();
    return chapters.size() == 1 ? chapters.front() : nullptr;
}

// One page is written unless the test asks for another number; 0 gives a chapter without pages.
std::unique_ptr<VRSPlayerPublication> ReadOneChapter(const ChapterFields& fields, int pages = 1) {
    PublicationWriter writer;
    FolderWriter& chapter = WriteChapter(WritePublication(writer, PublicationRoot{}), 1, fields);
    for (int p = 1; p <= pages; ++p)
        WritePage(chapter, p, PageFields{});
    return ReadPublication(writer);
}

// The window size and the client size are separate pairs, 800 x 600 and 320 x 240, and
// GetWindowSize must return the first, as a rectangle from the origin.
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
    // Starts as the opposite of what is expected, so the true checked below has to come from the
    // call.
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

// Only the number of stored fields changes; 0x00CB0000 and 640 are the fixture's own values. With
// seven fields the extra style falls back to 0, and with six the client width does too. With four
// the chapter cannot be read.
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
        // A chapter that cannot be read does not fail the publication, unlike a publication record
        // cut too short. Its page goes with it, so there is no start page either.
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
    // An own window's style is put together from parts: 0x80000000, then 0x00C00000 with a
    // caption, then a part for the border style, then the stored extra style. The unknown border 9
    // adds no part, and its size is just the caption's, 0 x 20. Border 1 under a caption adds 2 *
    // 4 to the width and 2 * 5 to the height; without a caption it adds one pixel a side.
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
        // A chapter without its own window makes GetWindowRect return false and leave the outputs
        // alone, which is why that row expects -1 for width and height.
        int32_t x = -1, y = -1, width = -1, height = -1;
        EXPECT_EQ(chapter->GetWindowRect(screen, x, y, width, height), c.ownWindow != 0);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        if (!c.ownWindow)
            EXPECT_EQ(x, -1);
    }
}

// With nothing to draw from, both calls return false and leave the caller's pointer null.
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

// Avoiding the current page gives way when there is no other: the single page is returned although
// it is the current one.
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

// The draws are random, so the test checks a rule that must hold for any order instead of
// particular pages. Each page drawn becomes the current one for the next draw, and 300 draws from
// three pages pass the point where the pages run out many times.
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
        // Three draws are as many as there are pages, so page 1 would be due among them if the
        // current page were not passed over.
        ASSERT_TRUE(chapter->NextShuffledPage(PageCode(1), page));
        EXPECT_NE(page->GetCode(), PageCode(1));
    }
}

// Three pages share instance 7, so leaving out the current code leaves out all of them. The draw
// must still end and return one of them; a search that went on until it met a different code would
// never finish.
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

// ---- Pages

VRSPage* OnlyPage(VRSPublication& publication) {
    // Null covers a dropped chapter as well as a chapter with no page or several, so one null
    // check in a test is enough.
    VRSChapter* chapter = OnlyChapter(publication);
    if (!chapter)
        return nullptr;
    const std::vector<VRSPage*> pages = chapter->GetPages();
    return pages.size() == 1 ? pages.front() : nullptr;
}

// The default colour goes into the publication's record, not the page's; it matters to a page that
// stores no colour of its own.
std::unique_ptr<VRSPlayerPublication> ReadOnePage(const PageFields& fields, uint32_t defaultColour = 0) {
    PublicationRoot root;
    root.fields.defaultPageColour = defaultColour;
    PublicationWriter writer;
    WritePage(WriteChapter(WritePublication(writer, root), 1, ChapterFields{}), 1, fields);
    return ReadPublication(writer);
}

// Right and bottom are edges, not sizes: 10 to 650 and 20 to 500 make a page of 640 x 480.
TEST(PageRecord, ReadsEveryField) {
    PageFields f;
    f.backgroundColour = 0x00ABCDEF;
    f.left = 10;
    f.top = 20;
    f.right = 650;
    f.bottom = 500;
    f.name = "Harbour";
    f.autoAdvanceDelay = 2000;
    f.autoAdvanceTarget = {0, 4, 3};
    f.transitionIn = "Fade";
    f.transitionOut = "Blinds";
    f.soundStopFlags = 0x05;
    const auto publication = ReadOnePage(f);
    ASSERT_TRUE(publication);
    VRSPage* page = OnlyPage(*publication);
    ASSERT_NE(page, nullptr);
    const VRSPage::VRSPageProperties& p = *page->GetProperties();
    EXPECT_EQ(page->GetBackgroundColour(), 0x00ABCDEFu);
    EXPECT_EQ(p.pageRect, VRSRect(10, 20, 650, 500));
    EXPECT_EQ(page->GetName(), "Harbour");
    EXPECT_EQ(p.autoAdvanceDelay, 2000);
    EXPECT_EQ(p.autoAdvanceTarget, VRSObjectCode(0, 4, 3));
    EXPECT_EQ(p.transitionIn.GetName(), "Fade");
    EXPECT_EQ(p.transitionOut.GetName(), "Blinds");
    EXPECT_EQ(p.soundStopFlags, 0x05);
    EXPECT_EQ(page->GetChildCount(), 0); // the objects stay unread
}

// In the first case the delay of 2000 lies beyond the cut, so the default -1 is expected. In the
// second the delay 0 is stored, but its target is not, so the target stays a zero code.
TEST(PageRecord, DataEndingEarlyGivesTheMissingFieldDefaults) {
    const struct {
        int storedFields;
        int32_t delay;
        bool readable;
        const char* name;
        int32_t expectedDelay;
    } cases[] = {
        {3, 2000, true, "Cut short", -1}, // ends after the name
        {4, 0, true, "Cut short", 0},     // a delay without its target advances to no page
        {4, -1, true, "Cut short", -1},
        {2, -1, true, "", -1},            // a text the record ends before is empty
        {1, -1, false, "", 0},            // the rectangle is required
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored fields " << c.storedFields << " delay " << c.delay);
        PageFields fields;
        fields.storedFields = c.storedFields;
        fields.autoAdvanceDelay = c.delay;
        // The target and the stop flags are set to values other than zero, so the zeros expected
        // below can only come from the record being cut short.
        fields.autoAdvanceTarget = {0, 4, 9};
        fields.soundStopFlags = 7;
        fields.transitionIn = "Fade";
        fields.name = "Cut short";
        const auto publication = ReadOnePage(fields);
        ASSERT_TRUE(publication);
        VRSPage* page = OnlyPage(*publication);
        if (!c.readable) {
            EXPECT_EQ(page, nullptr); // dropped by its chapter
            continue;
        }
        ASSERT_NE(page, nullptr);
        const VRSPage::VRSPageProperties& p = *page->GetProperties();
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.autoAdvanceDelay, c.expectedDelay);
        EXPECT_EQ(p.autoAdvanceTarget, VRSObjectCode(0, 0, 0));
        EXPECT_EQ(p.soundStopFlags, 0);
        EXPECT_EQ(p.transitionIn.GetName(), "Fade"); // the entries are read as usual
    }
}

// A page without its event map is left out, but its chapter reads on: the second page is still
// there and is now the first in the list.
TEST(PageRecord, PageWithoutItsEventMapIsDropped) {
    PublicationWriter writer;
    FolderWriter& chapter = WriteChapter(WritePublication(writer, PublicationRoot{}), 1, ChapterFields{});
    PageFields broken;
    broken.storesEventMap = false;
    WritePage(chapter, 1, broken);
    WritePage(chapter, 2, PageFields{});
    const auto publication = ReadPublication(writer);
    ASSERT_TRUE(publication);
    const std::vector<VRSPage*> pages = publication->GetChapters().front()->GetPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.front()->GetCode(), PageCode(2));
}

// A stored colour of 0xFFFFFFFF means that the page has none of its own. GetBackgroundColour then
// gives the publication's default, which the page can reach through FindPublication.
TEST(PageRecord, DefaultColourComesFromThePublication) {
    PageFields fields;
    fields.backgroundColour = 0xFFFFFFFF;
    const auto publication = ReadOnePage(fields, 0x00336699);
    ASSERT_TRUE(publication);
    VRSPage* page = OnlyPage(*publication);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetBackgroundColour(), 0x00336699u);
    EXPECT_EQ(page->FindPublication(), publication.get());
}

TEST(PageRecord, TransitionRecordIsKeptWithItsClassAndBytes) {
    PublicationWriter writer;
    FolderWriter& chapter = WriteChapter(WritePublication(writer, PublicationRoot{}), 1, ChapterFields{});
    FolderWriter& page = chapter.Object(0, 4, 1);
    // The page is written by hand because its transition entries need records of their own. A
    // delay of -1 has no target after it, so the stop flags follow directly.
    page.Data().U32(0xFFFFFFFF).Rect(0, 0, 640, 480).String("Page").I32(-1).U8(0);
    FolderWriter& in = page.Keyless();
    in.Data().String("Fade");
    // The record's bytes are kept as stored, low byte first: 750 is 0x02EE, so they are EE 02 00
    // 00, followed by the single byte 1.
    in.Record(2, 30).Data().I32(750).U8(1);
    FolderWriter& out = page.Keyless();
    out.Data().String("Fade");
    // A class of 0xFFFF, 0xFFFF marks the absence of a record. The transition keeps its name and
    // reports NoRecord.
    out.Record(0xFFFF, 0xFFFF);
    // Entries without a key are told apart by their order alone: the transition in, the transition
    // out, the events, the event map. The last two must be written even when they hold nothing.
    page.Keyless();
    page.Keyless().Data();
    const auto publication = ReadPublication(writer);
    ASSERT_TRUE(publication);
    VRSPage* read = OnlyPage(*publication);
    ASSERT_NE(read, nullptr);
    const VRSStoredTransition& transitionIn = read->GetProperties()->transitionIn;
    EXPECT_EQ(transitionIn.GetRecordClass(), MakeClassCode(2, 30));
    EXPECT_EQ(transitionIn.GetRecordData(), (std::vector<uint8_t>{0xEE, 0x02, 0, 0, 1}));
    const VRSStoredTransition& transitionOut = read->GetProperties()->transitionOut;
    EXPECT_EQ(transitionOut.GetName(), "Fade");
    EXPECT_EQ(transitionOut.GetRecordClass(), VRSStoredTransition::NoRecord);
}

// A page whose own events and map sit between and after its data fields:
// one event with one action, and a map entry naming it.
std::unique_ptr<VRSPlayerPublication> ReadPageWithEvents() {
    PublicationWriter writer;
    FolderWriter& chapter = WriteChapter(WritePublication(writer, PublicationRoot{}), 1, ChapterFields{});
    FolderWriter& page = chapter.Object(0, 4, 1);
    page.Data().U32(0x00112233).Rect(0, 0, 640, 480).String("Events").I32(-1);
    page.Keyless().Data().String("Fade");
    page.Keyless().Data().String("");
    // Goes on with the page's own data after two entries have been added. Fields and entries are
    // read separately, so the stop flags are still the field after the delay.
    page.Data().U8(0x02);
    FolderWriter& event = page.Keyless().Record(3, 0);
    // The action is a record inside the event's record, while the event's own data is written
    // after it.
    event.Record(3, 1).Data().Code(0, 0, 1).I32(100).Code(0, 0, 0).Code(0, 0, 0).U32(0);
    event.Data().U32(500);
    FolderWriter& map = page.Keyless();
    map.Record(3, 17).Data().U32(700).Code(1, 2, 3);
    map.Data().I16(0);
    return ReadPublication(writer);
}

TEST(PageRecord, EventsAndMapAreReadFromTheirEntries) {
    const auto publication = ReadPageWithEvents();
    ASSERT_TRUE(publication);
    VRSPage* page = OnlyPage(*publication);
    ASSERT_NE(page, nullptr);
    const VRSPage::VRSPageProperties& p = *page->GetProperties();
    EXPECT_EQ(p.backgroundColour, 0x00112233u);
    EXPECT_EQ(p.transitionIn.GetName(), "Fade");
    EXPECT_TRUE(p.transitionOut.IsNone());
    EXPECT_EQ(p.soundStopFlags, 0x02);
    EXPECT_EQ(p.events.GetCount(), 1);
    EXPECT_EQ(p.eventMap.GetCount(), 1);
}

// The cast shows that a clone made through the base class keeps the player page's own type. Clone
// returns a plain pointer that the caller has to delete, hence the unique_ptr around it.
TEST(PageRecord, CloneCopiesEveryFieldDeeply) {
    const auto publication = ReadPageWithEvents();
    ASSERT_TRUE(publication);
    VRSPage* page = OnlyPage(*publication);
    ASSERT_NE(page, nullptr);
    const VRSPage::VRSPageProperties& original = *page->GetProperties();
    std::unique_ptr<VRSObjectProperties> clone(original.Clone());
    auto* copy = dynamic_cast<VRSPlayerPage::VRSPlayerPageProperties*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->backgroundColour, original.backgroundColour);
    EXPECT_EQ(copy->pageRect, original.pageRect);
    EXPECT_EQ(copy->name, "Events");
    EXPECT_EQ(copy->autoAdvanceDelay, -1);
    EXPECT_EQ(copy->transitionIn.GetName(), "Fade");
    EXPECT_EQ(copy->soundStopFlags, 0x02);
    ASSERT_EQ(copy->events.GetCount(), 1);
    // The events must be different objects. If the copy shared them, it would depend on the page
    // it was made from.
    EXPECT_NE(copy->events.GetEvent(0), original.events.GetEvent(0));
    EXPECT_EQ(copy->eventMap.GetCount(), 1);
}

// ---- Finding pages and stepping through them

TEST(PublicationPages, StepsWithinAChapterAndIntoTheAdjacentOneOnly) {
    // Chapters of 2, 1, 0 and 2 pages: pages 1 2 | 3 | - | 4 5.
    const auto publication = ReadChapters({2, 1, 0, 2});
    // Page 2 leads into the next chapter, to page 3. From there the next chapter is empty, and the
    // step ends instead of going on to page 4; the same holds backwards from 4 to 3. Page 99 does
    // not exist and has no neighbours.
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
        if (c.next)
            EXPECT_EQ(page->GetCode(), PageCode(c.next));
        // Cleared so that the page found by the forward step cannot pass for the result of the
        // backward one.
        page = nullptr;
        EXPECT_EQ(publication->GetPreviousPage(PageCode(c.from), page), c.previous != 0);
        if (c.previous)
            EXPECT_EQ(page->GetCode(), PageCode(c.previous));
    }
}

TEST(PublicationPages, FindPageAndStartPage) {
    const auto publication = ReadChapters({2, 1});
    ASSERT_TRUE(publication);
    VRSPage* page = nullptr;
    // Page 3 is the only page of the second chapter: the search covers all chapters and goes by
    // the instance number, not by a position within a chapter.
    ASSERT_TRUE(publication->FindPage(MakeClassCode(0, 4), 3, page));
    EXPECT_EQ(page->GetCode(), PageCode(3));
    EXPECT_EQ(page->GetChapter()->GetCode(), VRSObjectCode(0, 2, 2));
    EXPECT_FALSE(publication->FindPage(MakeClassCode(0, 4), 4, page));
    EXPECT_FALSE(publication->FindPage(MakeClassCode(0, 2), 1, page)); // a chapter is no page
    EXPECT_EQ(publication->GetStartPage(), PageCode(1));
    EXPECT_EQ(publication->GetFirstChapterCode(), VRSObjectCode(0, 2, 1));
}

// The start page is looked for in the first chapter alone. When that chapter is empty the code is
// zero, although page 1 exists in the second chapter and FindPage finds it. A publication without
// chapters gives zero codes for both the page and the chapter.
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

// The publication is written without any password list, so the check must let the chapter in on
// its code alone.
TEST(PublicationPages, ChapterPasswordsOffLetEveryChapterIn) {
    const auto publication = ReadChapters({1});
    ASSERT_TRUE(publication);
    EXPECT_TRUE(publication->CheckChapterPassword(VRSObjectCode(0, 2, 1)));
}

} // namespace
