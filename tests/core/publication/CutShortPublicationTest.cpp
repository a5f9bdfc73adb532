#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPage.h"
#include "core/publication/VRSPlayerPublication.h"
#include "tests/support/PublicationFixture.h"
#include "tests/support/PublicationReading.h"

namespace {

const PublicationKey ChapterKey = ObjectKey(0, 2, 1);
const PublicationKey PageKey = ObjectKey(0, 4, 1);

// The offset at which `key` first stands in `bytes` at or after `from`.
size_t Find(const std::vector<uint8_t>& bytes, const PublicationKey& key, size_t from = 0) {
    return size_t(std::search(bytes.begin() + from, bytes.end(), key.begin(), key.end()) - bytes.begin());
}

ChapterFields Chapter() {
    ChapterFields f;
    f.title = "Maps";
    f.positionX = 7;
    f.positionY = 9;
    f.clientWidth = 320;
    f.clientHeight = 240;
    f.extraStyle = 0x00010000;
    return f;
}

// A publication of one chapter holding one page; the chapter is the last
// entry of the publication's folder, so a cut inside it leaves the
// publication's own record whole.
std::vector<uint8_t> OneChapterOnePage() { return OnePagePublication({}, Chapter()); }

// A file cut short still opens: the stored lengths run past its end, and each
// record that ends early reads as its reader says. A chapter keeps the
// fields before the cut and takes the missing-field defaults for the rest;
// one cut inside a required field is dropped, and so is a page cut inside
// its record (its event map is missing); the publication reads on.
TEST(CutShortPublication, OpensAndReadsWhatTheFileHolds) {
    const std::vector<uint8_t> whole = OneChapterOnePage();
    const size_t chapterEntry = Find(whole, ChapterKey) - 4;
    // The entry word and key, the record's keyless entry word, its data word.
    const size_t record = chapterEntry + 4 + 8 + 4 + 4;
    // The record's size pair, two flags and the title's length and text.
    const size_t borderStyle = record + 8 + 1 + 1 + 4 + 4;
    const size_t pageEntry = Find(whole, PageKey, record) - 4;
    const struct {
        const char* name;
        size_t cut;
        bool chapterRead;
        int32_t positionY, clientWidth;
        uint32_t extraStyle;
        size_t pages;
    } cases[] = {
        {"just before the chapter", chapterEntry, false, 0, 0, 0, 0},
        {"inside the chapter's key", chapterEntry + 4 + 3, false, 0, 0, 0, 0},
        {"inside the chapter record's title", record + 8 + 1 + 1 + 4 + 2, false, 0, 0, 0, 0},
        {"inside the chapter record's position pair", borderStyle + 4 + 4, true, 0, 0, 0, 0},
        {"inside the chapter record's client size", borderStyle + 4 + 8 + 4, true, 9, 320, 0, 0},
        {"just before the page", pageEntry, true, 9, 320, 0x00010000, 0},
        {"inside the page's record", pageEntry + 4 + 8 + 4 + 4 + 6, true, 9, 320, 0x00010000, 0},
        {"after the page", whole.size(), true, 9, 320, 0x00010000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cut " << c.name << " (" << c.cut << " of " << whole.size() << ")");
        const auto publication = ReadPublication(std::vector<uint8_t>(whole.begin(), whole.begin() + c.cut));
        ASSERT_TRUE(publication);
        EXPECT_EQ(publication->GetProperties()->title, "Publication") << "the publication's record is whole";
        const std::vector<VRSChapter*> chapters = publication->GetChapters();
        ASSERT_EQ(chapters.size(), c.chapterRead ? 1u : 0u);
        if (!c.chapterRead)
            continue;
        const VRSChapter::VRSChapterProperties& p = *chapters.front()->GetProperties();
        EXPECT_EQ(p.title, "Maps");
        EXPECT_EQ(p.positionX, 7);
        EXPECT_EQ(p.positionY, c.positionY);
        EXPECT_EQ(p.clientWidth, c.clientWidth);
        EXPECT_EQ(p.extraStyle, c.extraStyle);
        EXPECT_EQ(chapters.front()->GetPages().size(), c.pages);
    }
}

} // namespace
