/*
 * Checks how a page's record becomes its properties. Each test writes a publication with the
 * fixture's folder writers, reads it back and compares the page with what was written, including
 * records that end early or lack an entry. Simple cases fill a PageFields; where the order or
 * content of the entries matters, the folders are written by hand. A page that cannot be read is
 * dropped by its chapter while the publication still loads, so tests check the page pointer before
 * using it. That pointer belongs to the publication, which has to stay in scope.
 */
#include <gtest/gtest.h>

#include "core/layout/VRSGraphicalObjectContainerManager.h"
#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPage.h"
#include "core/publication/VRSPlayerPage.h"
#include "core/publication/VRSPlayerPublication.h"
#include "core/publication/VRSScreenMetrics.h"
#include "core/tree/VRSClassRegistry.h"
#include "foundation/VRSFileException.h"
#include "graphics/VRSPalette.h"
#include "presentation/effects/VRSFadeFX.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/support/PublicationFixture.h"
#include "tests/support/PublicationReading.h"
#include "tests/support/TestPublication.h"

namespace {

// ---- Pages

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
    // The layout is ready for the objects at the design size.
    EXPECT_EQ(page->GetLayoutManager()->GetXGuides().back().design, 640);
    EXPECT_EQ(page->GetLayoutManager()->GetYGuides().back().design, 480);
}

TEST(PageRecord, DataEndingEarlyGivesTheMissingFieldDefaults) {
    // The count of stored fields cuts the record in writing order: colour, rectangle, name, delay.
    // A count of 2 thus ends before the name and a count of 1 before the rectangle.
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
        // The target and the stop flags are given values that lie past every cut. The zeros
        // expected below show that defaults were used and nothing was read beyond the end.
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

TEST(PageRecord, PageWithoutItsEventMapIsDropped) {
    PublicationWriter writer;
    FolderWriter& chapter = WriteChapter(WritePublication(writer, PublicationRoot{}), 1, ChapterFields{});
    PageFields broken;
    broken.storesEventMap = false;
    WritePage(chapter, 1, broken);
    // A good page after the broken one shows that dropping a page does not stop the chapter from
    // reading its next one.
    WritePage(chapter, 2, PageFields{});
    const auto publication = ReadPublication(writer);
    ASSERT_TRUE(publication);
    const std::vector<VRSPage*> pages = publication->GetChapters().front()->GetPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.front()->GetCode(), PageCode(2));
}

TEST(PageRecord, DefaultColourComesFromThePublication) {
    PageFields fields;
    // This value stands for no colour of its own, so the page reports the publication's colour,
    // passed as the second argument below.
    fields.backgroundColour = 0xFFFFFFFF;
    const auto publication = ReadOnePage(fields, 0x00336699);
    ASSERT_TRUE(publication);
    VRSPage* page = OnlyPage(*publication);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetBackgroundColour(), 0x00336699u);
    EXPECT_EQ(page->FindPublication(), publication.get());
}

TEST(PageRecord, TransitionsHoldTheirNameAndTheRecordTheRegistryMakes) {
    PublicationWriter writer;
    FolderWriter& chapter = WriteChapter(WritePublication(writer, PublicationRoot{}), 1, ChapterFields{});
    FolderWriter& page = chapter.Object(0, 4, 1);
    // With a delay of -1 no target is stored, and the stop flags follow the delay directly. A
    // target written here would be read as the flags.
    page.Data().U32(0xFFFFFFFF).Rect(0, 0, 640, 480).String("Page").I32(-1).U8(0);
    // The keyless entries are told apart by their order alone: transition in, transition out,
    // events, event map. Leaving one out would shift the meaning of those after it.
    FolderWriter& in = page.Keyless();
    in.Data().String("Fade");
    in.Record(3, 10).Data().I16(750).I16(4).I32(0x00336699);
    FolderWriter& out = page.Keyless();
    out.Data().String("Fade");
    // This record code gives no properties object, yet the transition keeps its name, as the last
    // two checks show.
    out.Record(0xFFFF, 0xFFFF);
    page.Keyless();
    // The map has to be there even when it has nothing to hold, since a page without it is
    // dropped.
    page.Keyless().Data();
    const auto publication = ReadPublication(writer);
    ASSERT_TRUE(publication);
    VRSPage* read = OnlyPage(*publication);
    ASSERT_NE(read, nullptr);
    const VRSFXParams& transitionIn = read->GetProperties()->transitionIn;
    EXPECT_EQ(transitionIn.GetName(), "Fade");
    const auto* fade = dynamic_cast<const VRSFadeFX::FadeFXProperties*>(transitionIn.GetProperties());
    ASSERT_NE(fade, nullptr);
    // The fields come back in the order they were written: 750, 4 and the colour.
    EXPECT_EQ(fade->fields, (VRSFadeFX::FadeFXProperties::Fields{750, 4, 0x00336699}));
    const VRSFXParams& transitionOut = read->GetProperties()->transitionOut;
    EXPECT_EQ(transitionOut.GetName(), "Fade");
    EXPECT_EQ(transitionOut.GetProperties(), nullptr);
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
    // The stop flags come after the two transition entries, in a further piece of the page's data,
    // so the reader has to take the entries in between before it goes on with the fields.
    page.Data().U8(0x02);
    FolderWriter& event = page.Keyless().Record(3, 0);
    // The action is a record nested in the event's folder and is written ahead of the event's own
    // data.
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

TEST(PageRecord, CloneCopiesEveryFieldDeeply) {
    const auto publication = ReadPageWithEvents();
    ASSERT_TRUE(publication);
    VRSPage* page = OnlyPage(*publication);
    ASSERT_NE(page, nullptr);
    const VRSPage::VRSPageProperties& original = *page->GetProperties();
    // Clone returns a new object that the caller owns, hence the smart pointer.
    std::unique_ptr<VRSObjectProperties> clone(original.Clone());
    auto* copy = dynamic_cast<VRSPlayerPage::VRSPlayerPageProperties*>(clone.get());
    // Cloning through the base reference must still give the player page's own properties type; a
    // plain base copy would fail the cast.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->backgroundColour, original.backgroundColour);
    EXPECT_EQ(copy->pageRect, original.pageRect);
    EXPECT_EQ(copy->name, "Events");
    EXPECT_EQ(copy->autoAdvanceDelay, -1);
    EXPECT_EQ(copy->transitionIn.GetName(), "Fade");
    EXPECT_EQ(copy->soundStopFlags, 0x02);
    ASSERT_EQ(copy->events.GetCount(), 1);
    // The event in the copy is a different object, so changing or destroying one set of properties
    // leaves the other's event alone.
    EXPECT_NE(copy->events.GetEvent(0), original.events.GetEvent(0));
    EXPECT_EQ(copy->eventMap.GetCount(), 1);
}

} // namespace
