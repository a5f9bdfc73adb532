/*
 * Checks how a palette is filled, searched and refilled, with colours from the built-in defaults,
 * a caller's array or a record in a publication. The record tests build a publication with
 * PaletteFixture, let the palette read its first keyless entry and then call ReadMarker on the
 * entry behind it, which tells whether the palette closed its record. Other tests use the colour
 * mapping, the GDI palette or the ditherer before refilling the palette, so that results kept from
 * the old colours would show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/VRSFileException.h"
#include "graphics/VRSPalette.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestPublication.h"

namespace {

// Holds red first, while a VRSPaletteColour is braced as blue, green, red, reserved, so the test
// swaps them: entry 9, {164, 200, 240}, must be {240, 200, 164, 0} in the table.
struct DefaultEntry {
    int index;
    uint8_t red, green, blue;
};

// Spread over the table, with the irregular entries that break the ramps.
const DefaultEntry defaultEntries[] = {
    {0, 0, 0, 0},         {7, 192, 192, 192},   {8, 192, 220, 192},   {9, 164, 200, 240},
    {10, 16, 16, 16},     {31, 24, 8, 8},       {55, 0, 192, 0},      {100, 176, 176, 255},
    {105, 8, 24, 24},     {129, 192, 0, 192},   {174, 8, 16, 24},     {186, 255, 152, 255},
    {191, 112, 160, 248}, {196, 208, 255, 255}, {243, 176, 224, 176}, {245, 240, 128, 0},
    {246, 255, 251, 240}, {247, 160, 160, 164}, {248, 128, 128, 128}, {255, 255, 255, 255},
};

TEST(VRSPalette, DefaultColoursInEveryForm) {
    VRSPalette palette;
    palette.MakeDefault();
    ASSERT_TRUE(palette.IsValid());
    ASSERT_EQ(palette.GetCount(), 256);
    const VRSPaletteColour* table = palette.GetColourTable();
    const LOGPALETTE* log = palette.GetLogPalette();
    ASSERT_EQ(log->palVersion, 0x300);
    ASSERT_EQ(log->palNumEntries, 256);
    HPALETTE gdi = palette.GetHPalette();
    ASSERT_NE(gdi, nullptr);
    PALETTEENTRY fromGdi[256] = {};
    ASSERT_EQ(GetPaletteEntries(gdi, 0, 256, fromGdi), 256u);
    for (const DefaultEntry& e : defaultEntries) {
        EXPECT_EQ(table[e.index], (VRSPaletteColour{e.blue, e.green, e.red, 0})) << "entry " << e.index;
        const PALETTEENTRY& logEntry = log->palPalEntry[e.index];
        EXPECT_TRUE(logEntry.peRed == e.red && logEntry.peGreen == e.green && logEntry.peBlue == e.blue &&
                    logEntry.peFlags == 0)
            << "logical entry " << e.index;
        EXPECT_TRUE(fromGdi[e.index].peRed == e.red && fromGdi[e.index].peGreen == e.green &&
                    fromGdi[e.index].peBlue == e.blue)
            << "GDI entry " << e.index;
    }
}

// No colour of the table is there twice, so each maps to its own index.
TEST(VRSPalette, EveryDefaultColourIsItsOwnNearest) {
    VRSPalette palette;
    palette.MakeDefault();
    const VRSPaletteColour* table = palette.GetColourTable();
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(palette.NearestIndex(MakeRGBColour(table[i].red, table[i].green, table[i].blue)), i);
}

TEST(VRSPalette, DefaultMapsWhiteAndNearWhiteToWhite) {
    VRSPalette palette;
    palette.MakeDefault();
    EXPECT_EQ(palette.MapColour(MakeRGBColour(255, 255, 255)), 255);
    // By squared distance entry 246, {255, 251, 240}, is nearer to this grey than white is, 49 + 9
    // + 64 = 122 against 3 * 49 = 147, yet the mapping must give white.
    EXPECT_EQ(palette.MapColour(MakeRGBColour(248, 248, 248)), 255);
    EXPECT_EQ(palette.MapColour(MakeRGBColour(0, 0, 0)), 0);
    EXPECT_EQ(palette.NearestIndex(MakePaletteIndexColour(5)), 5);
}

TEST(VRSPalette, EmptyPaletteIsNotValidAndHasNoHandles) {
    VRSPalette palette;
    EXPECT_FALSE(palette.IsValid());
    EXPECT_EQ(palette.GetCount(), 0);
    EXPECT_EQ(palette.GetColourTable(), nullptr);
    EXPECT_EQ(palette.GetHPalette(), nullptr);
}

TEST(VRSPalette, MadeFromEntriesKeepsACopyWithReservedZero) {
    std::vector<RGBQUAD> entries = {{10, 20, 30, 99}, {40, 50, 60, 7}, {70, 80, 90, 0}};
    VRSPalette palette(entries.data(), 3);
    // Changes the caller's first entry after construction; the palette must still report red 30,
    // which needs a copy of its own.
    entries[0].rgbRed = 0;
    ASSERT_TRUE(palette.IsValid());
    ASSERT_EQ(palette.GetCount(), 3);
    EXPECT_EQ(palette.GetColourTable()[0], (VRSPaletteColour{10, 20, 30, 0}));
    EXPECT_EQ(palette.GetColourTable()[1], (VRSPaletteColour{40, 50, 60, 0}));
    EXPECT_EQ(palette.GetLogPalette()->palNumEntries, 3);
    EXPECT_NE(palette.GetHPalette(), nullptr);
}

TEST(VRSPalette, MoreThan256EntriesGiveAnEmptyPaletteThatIsNotValid) {
    const std::vector<RGBQUAD> entries(300, RGBQUAD{1, 2, 3, 0});
    for (int32_t count : {257, 300, -1}) {
        VRSPalette palette(entries.data(), count);
        EXPECT_FALSE(palette.IsValid()) << count;
        EXPECT_EQ(palette.GetCount(), 0) << count;
        EXPECT_EQ(palette.GetColourTable(), nullptr) << count;
    }
    VRSPalette full(entries.data(), 256);
    EXPECT_TRUE(full.IsValid());
    EXPECT_EQ(full.GetCount(), 256);
}

// The palette record: a keyless entry of the publication's folder, followed
// here by a second keyless entry whose data marks the place after it.
constexpr int32_t MarkerAfterPalette = 0x5EED;

// storedCount is the number the record announces and storedEntries the number really written, so
// the two can disagree. In expectedCount a negative number becomes 0 and one above 256 becomes
// 256.
struct PaletteRecordCase {
    const char* name;
    std::vector<int32_t> storedCount;  // empty: the record ends before the count
    int storedEntries;
    int32_t expectedCount;
};

// With 300 entries stored, 44 of them, 176 bytes, stay unread in the record; with -5, both stored
// entries do. Such leftovers must not shift the reading of the next entry.
const PaletteRecordCase recordCases[] = {
    {"three", {3}, 3, 3},
    {"no count", {}, 0, 0},
    {"zero", {0}, 0, 0},
    {"negative", {-5}, 2, 0},
    {"300 stored", {300}, 300, 256},
    {"300 announced, 256 stored", {300}, 256, 256},
};

// Entry i of a fixture palette: red i, green 255 - i, blue i / 2, reserved i.
void WriteEntries(RecordWriter& record, int count) {
    // Bytes go out as blue, green, red, reserved: entry 200 is 100, 55, 200, 200, and its last
    // byte must be read back as 0. The casts wrap from entry 256 on, but those entries are never
    // kept.
    for (int i = 0; i < count; ++i) {
        const uint8_t entry[4] = {static_cast<uint8_t>(i / 2), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i),
                                  static_cast<uint8_t>(i)};
        record.Bytes(entry, 4);
    }
}

PublicationWriter PaletteFixture(const std::vector<int32_t>& storedCount, int storedEntries) {
    PublicationWriter pub;
    FolderWriter& root = pub.Slot(0);
    RecordWriter& record = root.Keyless().Data();
    for (int32_t count : storedCount)
        record.I32(count);
    WriteEntries(record, storedEntries);
    root.Keyless().Data().I32(MarkerAfterPalette);
    return pub;
}

// Opens the next keyless entry, so the palette's record must be closed first. The marker starts at
// 0, which cannot be mistaken for MarkerAfterPalette.
int32_t ReadMarker(VRSCompiledFile& file) {
    file.OpenFolder(nullptr, 0, false, false, true);
    int32_t marker = 0;
    file.ReadExact(&marker, 4);
    file.CloseFolder();
    return marker;
}

TEST(VRSPalette, ReadTable) {
    for (const PaletteRecordCase& c : recordCases) {
        TestPublication file(PaletteFixture(c.storedCount, c.storedEntries));
        file.Open(SlotKey(0), true);
        VRSPalette palette;
        palette.Read(file.File());
        // A palette that was read is valid even with a count of 0, unlike one that was only
        // constructed.
        ASSERT_TRUE(palette.IsValid()) << c.name;
        ASSERT_EQ(palette.GetCount(), c.expectedCount) << c.name;
        for (int i = 0; i < c.expectedCount; ++i)
            ASSERT_EQ(palette.GetColourTable()[i], (VRSPaletteColour{static_cast<uint8_t>(i / 2),
                                                                     static_cast<uint8_t>(255 - i),
                                                                     static_cast<uint8_t>(i), 0}))
                << c.name << ", entry " << i;
        EXPECT_EQ(ReadMarker(file.File()), MarkerAfterPalette) << c.name << ": the record is closed";
    }
}

TEST(VRSPalette, RecordEndingInsideTheEntriesRaisesAndLeavesNoColours) {
    // Two stored entries are 8 bytes, while 4 entries already need 16. The largest count, times 4
    // bytes, would not fit in 32 bits, so it also tries the limit on the count.
    for (int32_t count : {4, 256, 0x7FFFFFFF}) {
        TestPublication file(PaletteFixture({count}, 2));
        file.Open(SlotKey(0), true);
        VRSPalette palette;
        // Gives the palette colours to lose: a failed read must drop the old ones too.
        palette.MakeDefault();
        EXPECT_THROW(palette.Read(file.File()), VRSFileIncompleteReadException) << count;
        EXPECT_FALSE(palette.IsValid()) << count;
        EXPECT_EQ(palette.GetCount(), 0) << count;
        EXPECT_EQ(ReadMarker(file.File()), MarkerAfterPalette) << count << ": the record is closed";
    }
}

TEST(VRSPalette, ReadOverAFilledPaletteMapsWithTheNewColours) {
    PublicationWriter pub;
    const uint8_t whiteThenBlack[] = {255, 255, 255, 0, 0, 0, 0, 0};
    pub.Slot(0).Keyless().Data().I32(2).Bytes(whiteThenBlack, sizeof whiteThenBlack);
    TestPublication file(pub);
    file.Open(SlotKey(0), true);
    VRSPalette palette;
    palette.MakeDefault();
    // Uses the mapping and the GDI palette before the read. If either were kept, white would still
    // map to 255 and the GDI palette would still have 256 entries.
    ASSERT_EQ(palette.MapColour(MakeRGBColour(255, 255, 255)), 255);
    ASSERT_NE(palette.GetHPalette(), nullptr);
    palette.Read(file.File());
    EXPECT_EQ(palette.MapColour(MakeRGBColour(255, 255, 255)), 0);
    EXPECT_EQ(palette.GetLogPalette()->palNumEntries, 2);
    PALETTEENTRY entries[4] = {};
    EXPECT_EQ(GetPaletteEntries(palette.GetHPalette(), 0, 4, entries), 2u);
}

// The ditherer writes its palette's colours into a target's table.
std::vector<RGBQUAD> DitheredTable(VRSPalette& palette) {
    // The colour table has to follow the header directly, as in a BITMAPINFO. Entries that the
    // ditherer leaves alone stay zero.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD table[256];
    } target = {};
    target.header.biSize = sizeof(BITMAPINFOHEADER);
    target.header.biBitCount = 8;
    palette.GetDitherer().SetTargetColours(&target.header);
    return std::vector<RGBQUAD>(target.table, target.table + 3);
}

bool SameColours(const std::vector<RGBQUAD>& a, const std::vector<RGBQUAD>& b) {
    // Leaves out rgbReserved. This form of std::equal reads as many elements of b as a holds, so b
    // must not be shorter.
    return std::equal(a.begin(), a.end(), b.begin(), [](const RGBQUAD& x, const RGBQUAD& y) {
        return x.rgbBlue == y.rgbBlue && x.rgbGreen == y.rgbGreen && x.rgbRed == y.rgbRed;
    });
}

TEST(VRSPalette, TheDithererIsMadeOnceAndAnewForNewColours) {
    const RGBQUAD two[] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    VRSPalette palette(two, 2);
    VRSDitherer& first = palette.GetDitherer();
    EXPECT_EQ(&palette.GetDitherer(), &first);
    EXPECT_TRUE(SameColours(DitheredTable(palette), {{1, 2, 3, 0}, {4, 5, 6, 0}, {0, 0, 0, 0}}));
    palette.MakeDefault();
    EXPECT_TRUE(SameColours(DitheredTable(palette), {{0, 0, 0, 0}, {0, 0, 128, 0}, {0, 128, 0, 0}}));
}

} // namespace
