/*
 * Tests how a page's objects are loaded on demand and unloaded again. Load writes a publication to
 * a temporary file and reads its structure; a page's objects are read from that file when the page
 * is first acquired, and stay in memory after release until the page manager trims. Two global
 * counters, of living objects and of reads begun, show whether something was read twice, leaked or
 * destroyed. The test clock supplies the load times by which Trim picks the page to unload, so
 * tests advance it by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/app/VRSPlayerFileManager.h"
#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPage.h"
#include "core/publication/VRSPlayerPageManager.h"
#include "core/publication/VRSPlayerPublication.h"
#include "core/publication/VRSPublicationFile.h"
#include "core/tree/VRSClassRegistry.h"
#include "core/tree/VRSRecursiveObjectContainer.h"
#include "foundation/VRSFileException.h"
#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/support/PublicationFixture.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestPlayer.h"
#include "vrsfile/VRSCompiledFile.h"
#include "vrsfile/VRSFileObject.h"

namespace {

constexpr uint16_t ObjectCategory = 1;
constexpr uint16_t ObjectClass = 0x7E01;

int liveObjects = 0;
int objectReads = 0;

// A page object that reads one required value from its folder.
class TestObject : public VRSFileObject, public VRSRecursiveObjectContainer {
public:
    TestObject(VRSClassCode classCode, int32_t instance) : VRSFileObject(classCode, instance) { ++liveObjects; }
    ~TestObject() override { --liveObjects; }

    // Counts the attempt before anything can throw, so reads of damaged or cut objects are
    // included in the total.
    void Read(VRSCompiledFile& file) override {
        ++objectReads;
        VRSFolderScope folder(file);
        folder.Open(GetCode(), VRSObjectKeyLength, true, true);
        ReadField(file, value);
    }

    int32_t value = 0;
};

void RegisterClasses() {
    // The class registry is shared by all tests in the process, so the factories are registered
    // once and not again for each fixture.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterPlayerClasses();
    VRSClassRegistry::Instance().RegisterClassFactory(ObjectCategory, ObjectClass, CreateWithCode<TestObject>);
}

void WriteObjects(FolderWriter& page, int count) {
    for (int i = 1; i <= count; ++i)
        page.Object(ObjectCategory, ObjectClass, i).Data().I32(i);
}

// One chapter of `pages` pages {0,4,1}..., each with two objects.
std::vector<uint8_t> PagesOfTwoObjects(int pages) {
    PublicationWriter writer;
    FolderWriter& chapter = WriteChapter(WritePublication(writer, PublicationRoot{}), 1, ChapterFields{});
    for (int p = 1; p <= pages; ++p) {
        // The rectangle is 640 x 480 but does not start at 0,0, so a page laid out anew is told
        // apart from one still at its design position.
        PageFields fields;
        fields.left = 5;
        fields.top = 6;
        fields.right = 645;
        fields.bottom = 486;
        WriteObjects(WritePage(chapter, p, fields), 2);
    }
    return writer.Build();
}

// The application of a test: a player whose page manager and publication
// file are real, over a publication written by the test.
class PagePlayer : public TestPlayer {
public:
    VRSPageManager* GetPageManager() override { return &pageManager; }
    VRSPublicationFile* GetPublicationFile() override { return publicationFile.get(); }

    VRSPlayerPageManager pageManager;
    std::unique_ptr<VRSPublicationFile> publicationFile;
};

class PageManagerTest : public testing::Test {
protected:
    void Load(const std::vector<uint8_t>& bytes) {
        RegisterClasses();
        file = std::make_unique<TempFile>(bytes);
        player.publicationFile = std::make_unique<VRSPublicationFile>(
            VRSExternalResourceIdentifier(file->Path().c_str(), VRSExternalResourceIdentifier::LocationAsIs),
            files);
        // The scope covers the whole read of the publication, from opening its folder to closing
        // it. Page objects are not read here; a later Acquire gets them through the player's
        // publication file.
        VRSPublicationFile::Scope scope(*player.publicationFile);
        VRSCompiledFile* container = scope.Get();
        ASSERT_NE(container, nullptr);
        const uint32_t slot = 0;
        container->OpenFolder(&slot, sizeof slot, false, true, true);
        publication = std::make_unique<VRSPlayerPublication>(MakeClassCode(0, 1), -1);
        publication->Read(*container);
        container->CloseFolder();
        // Reset last, after the assignment above has destroyed the publication of an earlier Load
        // along with its objects, so the counts begin with this one.
        liveObjects = 0;
        objectReads = 0;
    }

    VRSPage& Page(int32_t instance) {
        VRSPage* page = nullptr;
        EXPECT_TRUE(publication->FindPage(MakeClassCode(0, 4), instance, page));
        return *page;
    }

    // Acquires and releases pages first to last, one clock step apart.
    void LoadPages(int32_t count, uint32_t step = 10) {
        for (int32_t p = 1; p <= count; ++p) {
            ASSERT_TRUE(Page(p).Acquire());
            Page(p).Release();
            clock.Advance(step);
        }
    }

    VRSPlayerPageManager& Manager() { return player.pageManager; }

    TestClock clock{5000};
    VRSPlayerFileManager files;
    // Members are destroyed in reverse order, so the publication's pages go while the page manager
    // still exists and can take them off its list.
    PagePlayer player;
    std::unique_ptr<TempFile> file;
    std::unique_ptr<VRSPlayerPublication> publication; // goes before the player
};

// ---- Loading

TEST_F(PageManagerTest, FirstAcquireReadsTheObjectsAndLaterOnesDoNot) {
    Load(PagesOfTwoObjects(1));
    VRSPage& page = Page(1);
    EXPECT_EQ(page.GetChildCount(), 0);
    ASSERT_TRUE(page.Acquire());
    EXPECT_EQ(page.GetChildCount(), 2);
    EXPECT_EQ(objectReads, 2);
    EXPECT_EQ(page.GetRect(), VRSRect(5, 6, 645, 486));
    EXPECT_TRUE(Manager().IsLoaded(page));

    ASSERT_TRUE(page.Acquire());
    page.Release();
    // Two acquires need two releases; the count reaches zero here while the objects stay loaded.
    page.Release();
    EXPECT_EQ(page.GetReferenceCount(), 0);
    ASSERT_TRUE(page.Acquire());
    EXPECT_EQ(objectReads, 2);
    EXPECT_EQ(page.GetChildCount(), 2);
    // Asking the manager directly also succeeds for a loaded page, without reading its objects
    // again.
    EXPECT_TRUE(Manager().Load(page));
    EXPECT_EQ(objectReads, 2);
    EXPECT_EQ(Manager().GetLoadedCount(), 1);
}

TEST_F(PageManagerTest, ReleasingDoesNotUnload) {
    Load(PagesOfTwoObjects(1));
    VRSPage& page = Page(1);
    ASSERT_TRUE(page.Acquire());
    page.Release();
    page.Release(); // a release too many changes nothing
    EXPECT_EQ(page.GetReferenceCount(), 0);
    EXPECT_EQ(page.GetChildCount(), 2);
    EXPECT_TRUE(Manager().IsLoaded(page));
}

TEST_F(PageManagerTest, DestroyedPagesAreForgotten) {
    Load(PagesOfTwoObjects(2));
    LoadPages(2);
    EXPECT_EQ(Manager().GetLoadedCount(), 2);
    EXPECT_EQ(liveObjects, 4);
    // The manager keeps no entry for a page that is gone, so a later Trim cannot come across one.
    publication.reset();
    EXPECT_EQ(Manager().GetLoadedCount(), 0);
    EXPECT_EQ(liveObjects, 0);
}

// A file cut inside a page's objects still loads the page: the objects the
// file holds whole are read, and the one the cut ends early is dropped.
TEST_F(PageManagerTest, PageCutShortInsideItsObjectsKeepsTheWholeOnes) {
    const std::vector<uint8_t> whole = PagesOfTwoObjects(1);
    // Finds an object by the first place where the bytes of its key occur in the built file. The
    // cuts below are offsets from there.
    auto keyAt = [&](int32_t instance) {
        const PublicationKey key = ObjectKey(ObjectCategory, ObjectClass, instance);
        return size_t(std::search(whole.begin(), whole.end(), key.begin(), key.end()) - whole.begin());
    };
    // An object's folder: its key, then its data block's word and value.
    const struct {
        const char* name;
        size_t cut;
        int objects;
    } cases[] = {
        {"inside the first object's value", keyAt(1) + 8 + 4 + 2, 0},
        {"just before the second object", keyAt(2) - 4, 1},
        {"inside the second object's key", keyAt(2) + 5, 1},
        {"inside the second object's value", keyAt(2) + 8 + 4 + 2, 1},
        {"after the second object", whole.size(), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cut " << c.name);
        Load(std::vector<uint8_t>(whole.begin(), whole.begin() + c.cut));
        VRSPage& page = Page(1);
        ASSERT_TRUE(page.Acquire());
        EXPECT_EQ(page.GetChildCount(), c.objects);
        // Equal to the child count, which shows that the object whose read failed was destroyed
        // and not just left out of the page.
        EXPECT_EQ(liveObjects, c.objects);
        page.Release();
    }
}

// ---- Failed loads

TEST_F(PageManagerTest, PageWhoseFolderCannotBeFoundFailsAndStaysUnheld) {
    // Two chapters with the same code: the second one's page is looked for in
    // the first one's folder when it loads.
    PublicationWriter writer;
    FolderWriter& root = WritePublication(writer, PublicationRoot{});
    WriteObjects(WritePage(WriteChapter(root, 1, ChapterFields{}), 1, PageFields{}), 1);
    WriteObjects(WritePage(WriteChapter(root, 1, ChapterFields{}), 2, PageFields{}), 1);
    Load(writer.Build());

    // The page's own record was read along with its chapter, so the page can be found; what fails
    // is opening its folder again for the objects.
    VRSPage& page = Page(2);
    EXPECT_FALSE(page.Acquire());
    EXPECT_EQ(page.GetReferenceCount(), 0);
    EXPECT_EQ(page.GetChildCount(), 0);
    EXPECT_FALSE(Manager().IsLoaded(page));
    // The failed load does not get in the way of others: page 1 does lie in the first chapter's
    // folder and loads normally.
    EXPECT_TRUE(Page(1).Acquire());
}

TEST_F(PageManagerTest, LoadBrokenOffByADamagedObjectLeavesNoObjectsBehind) {
    PublicationWriter writer;
    FolderWriter& page = WritePage(WriteChapter(WritePublication(writer, PublicationRoot{}), 1, ChapterFields{}), 1,
                                   PageFields{});
    // Two good objects come before the damaged one, so the load has already made children when it
    // breaks off, and these have to be destroyed too.
    WriteObjects(page, 2);
    // An entry that claims more bytes than its folder holds.
    page.Object(ObjectCategory, ObjectClass, 3).RawEntry(0x00000100, {});
    Load(writer.Build());

    VRSPage& broken = Page(1);
    // The second attempt has to fail in just the same way, which shows that the first left neither
    // a reference nor a half loaded page behind.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(testing::Message() << "attempt " << attempt);
        EXPECT_THROW(broken.Acquire(), VRSFileCorruptFileException);
        EXPECT_EQ(broken.GetChildCount(), 0);
        EXPECT_EQ(liveObjects, 0);
        EXPECT_EQ(broken.GetReferenceCount(), 0);
        EXPECT_FALSE(Manager().IsLoaded(broken));
    }
    // Each attempt begins three reads, two good and one damaged, so two attempts make 6.
    EXPECT_EQ(objectReads, 6);
}

TEST_F(PageManagerTest, NoPublicationFileLoadsNothing) {
    Load(PagesOfTwoObjects(1));
    // The page records are already in memory, so the page is still found; its objects have nowhere
    // to come from.
    player.publicationFile.reset();
    EXPECT_FALSE(Page(1).Acquire());
    EXPECT_EQ(Page(1).GetChildCount(), 0);
}

// ---- Trimming

TEST_F(PageManagerTest, TrimUnloadsTheEarliestUnheldPageOnlyPastTenPages) {
    Load(PagesOfTwoObjects(11));
    ASSERT_TRUE(Page(1).Acquire()); // held from the start
    clock.Advance(10);
    for (int32_t p = 2; p <= 10; ++p) {
        ASSERT_TRUE(Page(p).Acquire());
        Page(p).Release();
        clock.Advance(10);
    }
    Manager().Trim(); // ten loaded pages are kept
    EXPECT_EQ(Manager().GetLoadedCount(), 10);

    // The eleventh loaded page goes past the limit, so the next Trim has one page to unload.
    ASSERT_TRUE(Page(11).Acquire());
    Page(11).Release();
    Manager().Trim();
    EXPECT_EQ(Manager().GetLoadedCount(), 10);
    EXPECT_TRUE(Manager().IsLoaded(Page(1)));
    // Page 1 has the earliest load time but is held, so page 2, the earliest of the unheld ones,
    // goes instead.
    EXPECT_FALSE(Manager().IsLoaded(Page(2)));
    EXPECT_EQ(Page(2).GetChildCount(), 0);
    // Ten loaded pages with two objects each; those of page 2 were destroyed when it was unloaded.
    EXPECT_EQ(liveObjects, 20);

    Manager().Trim(); // back at ten
    EXPECT_EQ(Manager().GetLoadedCount(), 10);
    EXPECT_TRUE(Manager().IsLoaded(Page(3)));
}

TEST_F(PageManagerTest, TrimKeepsPagesThatAreHeld) {
    Load(PagesOfTwoObjects(12));
    for (int32_t p = 1; p <= 12; ++p) {
        ASSERT_TRUE(Page(p).Acquire());
        clock.Advance(10);
    }
    // Twelve pages are two past the limit, but each is held, so none can go. The limit of ten
    // gives way to held pages.
    Manager().Trim();
    EXPECT_EQ(Manager().GetLoadedCount(), 12);
    EXPECT_EQ(liveObjects, 24);

    // Held twice and released once: still held.
    ASSERT_TRUE(Page(1).Acquire());
    Page(1).Release();
    Manager().Trim();
    EXPECT_EQ(Manager().GetLoadedCount(), 12);
    // The second release makes it the one to go.
    Page(1).Release();
    // The other eleven pages are still held, which leaves page 1 as the one candidate.
    Manager().Trim();
    EXPECT_FALSE(Manager().IsLoaded(Page(1)));
}

TEST_F(PageManagerTest, EqualLoadTimesUnloadTheEarlierEntry) {
    Load(PagesOfTwoObjects(12));
    const struct {
        int32_t held; // 0: none
        int32_t unloaded;
    } cases[] = {{0, 1}, {2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "held " << c.held);
        LoadPages(11, 0);
        if (c.held) {
            ASSERT_TRUE(Page(c.held).Acquire());
        }
        // Pages 1 to 11 in load order; an unloaded page comes back last.
        Manager().Trim();
        EXPECT_FALSE(Manager().IsLoaded(Page(c.unloaded)));
        EXPECT_EQ(Manager().GetLoadedCount(), 10);
        if (c.held)
            Page(c.held).Release();
    }
}

TEST_F(PageManagerTest, PageLoadedJustBeforeTheClockWrapsIsTheEarliest) {
    Load(PagesOfTwoObjects(11));
    // Page 1 gets the load time 0xFFFFFFF0 and page 2 gets 0x10, which is 32 steps later once the
    // 32 bit clock has wrapped. Comparing the plain values would make page 1 look like the latest
    // and unload page 2.
    clock.Set(0xFFFFFFF0);
    LoadPages(1);
    clock.Set(0x00000010);
    for (int32_t p = 2; p <= 11; ++p) {
        ASSERT_TRUE(Page(p).Acquire());
        Page(p).Release();
        clock.Advance(10);
    }
    Manager().Trim();
    EXPECT_FALSE(Manager().IsLoaded(Page(1)));
    EXPECT_TRUE(Manager().IsLoaded(Page(2)));
}

TEST_F(PageManagerTest, UnloadedPageIsReadAgainFromItsDesignLayout) {
    Load(PagesOfTwoObjects(11));
    LoadPages(11);
    // The larger rectangle belongs to the loaded state; it must not survive the unload and distort
    // the next layout.
    Page(1).SetRect(VRSRect(0, 0, 1024, 768)); // a view gave it more room
    Manager().Trim();
    ASSERT_FALSE(Manager().IsLoaded(Page(1)));
    objectReads = 0;

    ASSERT_TRUE(Page(1).Acquire());
    EXPECT_EQ(objectReads, 2);
    EXPECT_EQ(Page(1).GetChildCount(), 2);
    // Back at the rectangle from the page's record, not the 1024 x 768 set before the unload.
    EXPECT_EQ(Page(1).GetRect(), VRSRect(5, 6, 645, 486));
    // Acquiring does not trim by itself, so the count may pass ten until Trim is called.
    EXPECT_EQ(Manager().GetLoadedCount(), 11);
}

} // namespace
