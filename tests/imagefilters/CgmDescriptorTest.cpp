/*
 * Builds small CGM streams with CgmWriter, plays them, and checks the outcome, the player's state
 * afterwards and the metafile records that came out. PlayPicture adds the opening and closing
 * elements itself; tests calling Play write that framing themselves, which lets them start, split
 * or cut the stream at a chosen byte. Several colour tests go through LinePen, which draws one
 * line and reads back its pen. The order of elements matters, since a precision element changes
 * the width at which later values are read.
 */
#include "tests/imagefilters/CgmPlayback.h"

// The CGM player's state: the descriptor elements, the colours, the VDC
// extent and its picture size, the clip, and how elements are read across
// blocks and partitions.
namespace {

// The high byte that PALETTERGB sets, making GDI match the colour against the palette. Colours
// given as components carry it; table entries, the default colour and the computed inverse do not.
constexpr COLORREF Direct = 0x02000000;

CgmParameters Rgb(int red, int green, int blue) {
    return {uint8_t(red), uint8_t(green), uint8_t(blue)};
}

} // namespace

class CgmDescriptorTest : public CgmPlayback {
protected:
    // The colour of the line pen of a line drawn after the elements.
    COLORREF LinePen(CgmWriter elements) {
        elements.Element(4, 1, CgmInts({0, 0, 1, 1}));
        // EXPECT, because an ASSERT returns without a value and would not compile in a function
        // returning COLORREF.
        EXPECT_EQ(PlayPicture(elements), CgmEndOfMetafile);
        const std::vector<SelectedRecord> lines = Drawn(META_POLYLINE);
        // CLR_INVALID equals none of the expected colours, so a missing line fails the caller's
        // comparison.
        return lines.empty() ? CLR_INVALID : lines.back().PenColour();
    }
};

TEST_F(CgmDescriptorTest, StartValuesAndBeginPictureDefaults) {
    VRSCgmState fresh;
    EXPECT_EQ(fresh.maxColourIndex, 255u);
    EXPECT_EQ(fresh.colourTable, std::vector<COLORREF>(256, VRSCgmState::UnsetColour));
    EXPECT_EQ(fresh.colourPrecision, 1);
    EXPECT_EQ(fresh.colourIndexPrecision, 1);
    EXPECT_EQ(fresh.colourValueExtent, (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(fresh.vdcExtent.right, 32767);
    EXPECT_EQ(fresh.clip.bottom, 32767);
    EXPECT_TRUE(fresh.firstElement);
    EXPECT_EQ(fresh.rasterWidth, 0);
    EXPECT_EQ(fresh.markerType, 3) << "the asterisk";
    EXPECT_EQ(fresh.markerColour, RGB(0, 0, 0));
    EXPECT_EQ(fresh.font.lfWeight, FW_NORMAL);
    EXPECT_EQ(fresh.font.lfItalic, 0);
    EXPECT_STREQ(fresh.font.lfFaceName, "Arial");

    // Of the fields changed here, six must be back at their defaults after the reset; the weight
    // and the marker type are the two that stay.
    fresh.font.lfWeight = FW_BOLD;
    fresh.markerType = 5;
    fresh.colourSelectionMode = 0;
    fresh.scale = 0.5f;
    fresh.edgeVisible = fresh.lineColourGiven = true;
    fresh.font.lfHeight = 99;
    fresh.textAlignment = TA_TOP;
    ResetCgmState(fresh);
    EXPECT_EQ(fresh.colourSelectionMode, 1);
    EXPECT_EQ(fresh.scale, 1.0f);
    EXPECT_FALSE(fresh.edgeVisible);
    EXPECT_FALSE(fresh.lineColourGiven);
    EXPECT_EQ(fresh.font.lfHeight, 12);
    EXPECT_EQ(fresh.textAlignment, UINT(TA_BASELINE));
    EXPECT_EQ(fresh.defaultColour, RGB(255, 255, 255));
    EXPECT_EQ(fresh.fill.lbStyle, UINT(BS_SOLID));
    EXPECT_EQ(fresh.font.lfWeight, FW_BOLD) << "the weight is kept";
    EXPECT_EQ(fresh.markerType, 5) << "the marker is kept";
}

TEST_F(CgmDescriptorTest, IndexedColoursComeThroughTheTableElseTheDefaultColour) {
    CgmWriter table;
    table.Element(2, 2, CgmInts({0})).Element(5, 34, CgmParameters{2} + Rgb(10, 20, 30));
    table.Element(5, 34, CgmParameters{255} + Rgb(40, 50, 60));
    CgmWriter grown;
    // The index precision must come first: 511 needs two bytes, and the maximum, the table's start
    // and the line's colour index are all written that wide.
    grown.Element(1, 8, CgmInts({16})).Element(1, 9, CgmInts({511})).Element(2, 2, CgmInts({0}));
    grown.Element(5, 34, CgmInts({511}) + Rgb(70, 80, 90));
    struct Case {
        const char* name;
        CgmWriter before;
        CgmParameters index;
        // An unset entry gives the default colour: white at first, later the background colour
        // itself and not its inverse.
        COLORREF colour;
    } cases[] = {
        {"a set entry", table, {2}, RGB(10, 20, 30)},
        {"the highest entry", table, {255}, RGB(40, 50, 60)},
        {"the highest entry of a grown table", grown, CgmInts({511}), RGB(70, 80, 90)},
        {"an unset entry before BACKGROUND COLOUR", table, {3}, RGB(255, 255, 255)},
        {"an unset entry after BACKGROUND COLOUR", CgmWriter(table).Element(2, 7, Rgb(0, 0, 128)), {3}, RGB(0, 0, 128)},
    };
    for (Case& c : cases) {
        c.before.Element(5, 4, c.index);
        EXPECT_EQ(LinePen(c.before), c.colour) << c.name;
    }
}

TEST_F(CgmDescriptorTest, AColourIndexPastTheTableGivesTheDefaultColour) {
    CgmWriter cgm;
    cgm.Element(1, 8, CgmInts({16})).Element(2, 2, CgmInts({0})).Element(5, 4, CgmInts({40000}));
    EXPECT_EQ(LinePen(cgm), RGB(255, 255, 255));
}

TEST_F(CgmDescriptorTest, MaximumColourIndexOnlyGrowsTheTable) {
    const int cases[][2] = {{15, 256}, {255, 256}, {511, 512}};
    for (const auto& c : cases) {
        CgmWriter cgm;
        cgm.Element(1, 8, CgmInts({16})).Element(1, 9, CgmInts({c[0]}));
        ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
        EXPECT_EQ(state->colourTable.size(), size_t(c[1])) << "maximum " << c[0];
        EXPECT_EQ(state->maxColourIndex, uint32_t(c[1] - 1));
    }
}

TEST_F(CgmDescriptorTest, AColourTableIsWrittenFromItsStartNeverPastTheMaximum) {
    CgmWriter cgm;
    cgm.Element(1, 8, CgmInts({16}));
    // Entries 254 and 255 take the first two colours; the third would be entry 256 and is dropped
    // without growing the table.
    cgm.Element(5, 34, CgmInts({254}) + Rgb(1, 2, 3) + Rgb(4, 5, 6) + Rgb(7, 8, 9));
    cgm.Element(5, 34, CgmInts({0xFFFF}) + Rgb(1, 1, 1) + Rgb(2, 2, 2)); // a start read as unsigned: past the table
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    EXPECT_EQ(state->colourTable[254], RGB(1, 2, 3));
    EXPECT_EQ(state->colourTable[255], RGB(4, 5, 6));
    EXPECT_EQ(state->colourTable.size(), 256u);
    // Read as -1, the start 0xFFFF would have put its second colour, (2, 2, 2), here.
    EXPECT_EQ(state->colourTable[0], VRSCgmState::UnsetColour);
}

TEST_F(CgmDescriptorTest, DirectColoursAreScaledByTheColourValueExtentAndPaletteRelative) {
    CgmWriter cgm;
    // With 16-bit components the extent runs 0-1000, 0-1000 and 0-100. Scaling to 255 truncates:
    // 500 * 255 / 1000 = 127.5 gives 127, and so does 50 * 255 / 100.
    cgm.Element(1, 7, CgmInts({16})).Element(1, 10, CgmInts({0, 0, 0, 1000, 1000, 100}));
    cgm.Element(5, 4, CgmInts({1000, 500, 50}));
    EXPECT_EQ(LinePen(cgm), Direct | RGB(255, 127, 127));
}

TEST_F(CgmDescriptorTest, AColourValueExtentWithAZeroComponentIsIgnored) {
    CgmWriter cgm;
    // Green runs from 0 to 0, which would mean dividing by zero. The whole element is dropped, so
    // red is not scaled by its 0-100 range either.
    cgm.Element(1, 10, Rgb(0, 0, 0) + Rgb(100, 0, 100)).Element(5, 4, Rgb(255, 255, 0));
    EXPECT_EQ(LinePen(cgm), Direct | RGB(255, 255, 0));
}

TEST_F(CgmDescriptorTest, BackgroundColourFillsTheExtentAndGivesItsInverseToColoursNotGiven) {
    CgmWriter cgm;
    // The text colour is given first, so the background must leave it alone. Line and fill colours
    // were not given and take 255 minus each component: 255, 0, 16 becomes 0, 255, 239.
    cgm.Element(5, 14, Rgb(1, 2, 3)).Element(2, 7, Rgb(255, 0, 16));
    EXPECT_EQ(LinePen(cgm), RGB(0, 255, 239));
    const std::vector<SelectedRecord> fills = Drawn(META_RECTANGLE);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(CallOrder(fills[0].record), (std::vector<int>{0, 0, 32767, 32767}));
    EXPECT_EQ(fills[0].BrushColour(), RGB(255, 0, 16));
    EXPECT_EQ(fills[0].PenColour(), RGB(255, 0, 16));
    EXPECT_EQ(state->textColour, Direct | RGB(1, 2, 3)) << "a colour given keeps it";
    EXPECT_EQ(state->fill.lbColor, RGB(0, 255, 239));
    EXPECT_EQ(state->defaultColour, RGB(255, 0, 16));
}

TEST_F(CgmDescriptorTest, PrecisionsAndTypesNotReadRefuseTheFile) {
    struct Case {
        int id;
        int value;
        VRSCgmOutcome outcome;
    } cases[] = {
        {3, 0, CgmEndOfMetafile},  {3, 1, CgmNotAcceptable},  // VDC TYPE: integer only
        {4, 16, CgmEndOfMetafile}, {4, 32, CgmNotAcceptable}, // INTEGER PRECISION
        {7, 8, CgmEndOfMetafile},  {7, 16, CgmEndOfMetafile}, {7, 4, CgmNotAcceptable}, {7, 24, CgmNotAcceptable},
        {8, 8, CgmEndOfMetafile},  {8, 16, CgmEndOfMetafile}, {8, 0, CgmNotAcceptable}, {8, 32, CgmNotAcceptable},
    };
    for (const Case& c : cases) {
        CgmWriter cgm;
        // Ids 7 and 8 are the colour and colour index precisions, which take 8 or 16 bits. Another
        // width ends the play, since the values after it would be read at wrong offsets.
        cgm.Element(1, c.id, CgmInts({c.value}));
        EXPECT_EQ(PlayPicture(cgm), c.outcome) << "descriptor " << c.id << " of " << c.value;
    }
}

TEST_F(CgmDescriptorTest, TheFirstElementMustBeADelimiterOrOfBeginMetafilesId) {
    struct Case {
        int elementClass;
        int id;
        VRSCgmOutcome outcome;
    } cases[] = {{0, 1, CgmEndOfMetafile}, {4, 1, CgmEndOfMetafile}, {0, 3, CgmEndOfMetafile},
                 {4, 7, CgmNotAcceptable}, {5, 2, CgmNotAcceptable}};
    for (const Case& c : cases) {
        CgmWriter cgm;
        // Either part is enough: class 0 with another id passes, and so does id 1 of another
        // class. Play adds no opening element, so this one really comes first.
        cgm.Element(c.elementClass, c.id, CgmString("x")).End();
        EXPECT_EQ(Play(cgm), c.outcome) << c.elementClass << ", " << c.id;
    }
}

TEST_F(CgmDescriptorTest, VdcExtentSetsScaleWindowAndPictureSize) {
    struct Case {
        int x1, y1, x2, y2;
        // The longer side becomes 600 and the other follows the ratio: 300 x 200 gives 600 x 400.
        // A width of 65534 is more than a signed 16-bit value holds, so it is halved.
        float scale;
        int width, height;
        // Corners are scaled and truncated before they are subtracted: -32767 * 0.5 gives -16383,
        // and 16383 + 16383 = 32766, not 32767. Swapped corners are sorted, so the last case
        // starts at 0, 0.
        int originX, originY, extentX, extentY;
    } cases[] = {
        {-32767, -16384, 32767, 16384, 0.5f, 600, 300, -16383, -8192, 32766, 16384},
        {0, 0, 300, 600, 1.0f, 300, 600, 0, 0, 300, 600},
        {300, 200, 0, 0, 1.0f, 600, 400, 0, 0, 300, 200},
    };
    for (const Case& c : cases) {
        CgmWriter cgm;
        cgm.Element(2, 6, CgmInts({c.x1, c.y1, c.x2, c.y2}));
        ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
        SCOPED_TRACE(testing::Message() << c.x1 << ", " << c.y1 << " - " << c.x2 << ", " << c.y2);
        EXPECT_EQ(state->scale, c.scale);
        EXPECT_EQ(state->rasterWidth, c.width);
        EXPECT_EQ(state->rasterHeight, c.height);
        const std::vector<SelectedRecord> origins = Drawn(META_SETWINDOWORG);
        const std::vector<SelectedRecord> extents = Drawn(META_SETWINDOWEXT);
        ASSERT_EQ(origins.size(), 2u) << "the recording's own, then the extent's";
        EXPECT_EQ(CallOrder(origins[1].record), (std::vector<int>{c.originX, c.originY}));
        EXPECT_EQ(CallOrder(extents[1].record), (std::vector<int>{c.extentX, c.extentY}));
    }
}

TEST_F(CgmDescriptorTest, AVdcExtentOfNoWidthOrHeightIsIgnored) {
    for (const auto& corners : {CgmInts({10, 0, 10, 500}), CgmInts({0, 7, 500, 7})}) {
        CgmWriter cgm;
        cgm.Element(2, 6, corners);
        ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
        EXPECT_EQ(state->rasterWidth, 0) << "the picture stays 100 x 100";
        EXPECT_EQ(Drawn(META_SETWINDOWEXT).size(), 1u);
    }
}

TEST_F(CgmDescriptorTest, ScaledPointsAndWidthsFollowTheExtent) {
    CgmWriter cgm;
    // The scale is 0.5 and the extent is symmetrical about 0, so turning y just changes its sign:
    // (1000, 1000) gives (500, -500). Fractions are cut towards zero: -3 gives -1 and the width 9
    // gives 4.
    cgm.Element(2, 6, CgmInts({-32767, -16384, 32767, 16384})).Element(5, 3, CgmInts({9}));
    cgm.Element(4, 1, CgmInts({1000, 1000, -3, 0}));
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    const std::vector<SelectedRecord> lines = Drawn(META_POLYLINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(CallOrder(lines[0].record), (std::vector<int>{0, -1, -500, 500, 2})) << "last point first";
    EXPECT_EQ(lines[0].PenWidth(), 4);
}

TEST_F(CgmDescriptorTest, ClipIndicatorSavesAndRestoresAroundTheClipRectangle) {
    CgmWriter cgm;
    // The rectangle alone records nothing until clipping is switched on. The DC is saved first
    // because IntersectClipRect can only shrink the region; restoring is what widens it again.
    cgm.Element(3, 5, CgmInts({10, 20, 30, 5})).Element(3, 6, CgmInts({1})).Element(3, 6, CgmInts({0}));
    cgm.Element(3, 6, CgmInts({0}));
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    ASSERT_EQ(Drawn(META_SAVEDC).size(), 1u);
    ASSERT_EQ(Drawn(META_INTERSECTCLIPRECT).size(), 1u);
    EXPECT_EQ(CallOrder(Drawn(META_INTERSECTCLIPRECT)[0].record),
              (std::vector<int>{10, 32767 - 20, 30, 32767 - 5}));
    EXPECT_EQ(Drawn(META_RESTOREDC).size(), 1u) << "a second off restores nothing";
}

TEST_F(CgmDescriptorTest, ParametersAreReadAcrossBlockEnds) {
    // Blocks are 10240 bytes. The first polyline has 2 header bytes and 8 of values, so starting 4
    // bytes before the end it is split after its first value. The partitioned one starts 6 bytes
    // before the next end: header, length word and the value 5 fit, and the value 6 falls in the
    // third block.
    CgmWriter cgm;
    cgm.Begin().PadTo(10240 - 4).Element(4, 1, CgmInts({1, 2, 3, 4}));       // short form straddling
    cgm.PadTo(2 * 10240 - 6).Partitioned(4, 1, {CgmInts({5, 6}), CgmInts({7, 8})}); // partitions straddling
    cgm.Element(4, 4, CgmInts({0, 0, 1}) + CgmString("odd")).Element(4, 1, CgmInts({9, 9, 9, 9})).End();
    ASSERT_EQ(Play(cgm), CgmEndOfMetafile);
    const std::vector<SelectedRecord> lines = Drawn(META_POLYLINE);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].record.words[1], 1);
    EXPECT_EQ(lines[0].record.words[4], 32767 - 4);
    EXPECT_EQ(lines[1].record.words[1], 5);
    EXPECT_EQ(lines[1].record.words[3], 7) << "the second partition joined to the first";
    EXPECT_EQ(lines[2].record.words[1], 9) << "the odd string's padding skipped";
    EXPECT_EQ(state->blocksRead, 3);
}

TEST_F(CgmDescriptorTest, PartitionsThatTogetherPassTheBufferRefuseTheFile) {
    CgmWriter cgm;
    // Each partition fits the 10240-byte buffer alone, but the 12000 bytes joined do not, so the
    // total has to be checked. The 6000 + 4240 below fill it exactly and pass.
    cgm.Begin().Partitioned(4, 1, {CgmParameters(6000), CgmParameters(6000)}).End();
    EXPECT_EQ(Play(cgm), CgmNotAcceptable);
    CgmWriter fits;
    fits.Begin().Partitioned(4, 1, {CgmParameters(6000), CgmParameters(4240)}).End();
    EXPECT_EQ(Play(fits), CgmEndOfMetafile);
}

TEST_F(CgmDescriptorTest, AFileEndingInsideAnElementEndsThePlay) {
    CgmWriter cgm;
    cgm.Begin().Element(4, 1, CgmInts({1, 2, 3, 4}));
    std::vector<uint8_t> cut = cgm.Bytes();
    // Takes 3 of the polyline's 8 value bytes away, so its header promises more than the file has.
    cut.resize(cut.size() - 3);
    EXPECT_EQ(Play(CgmWriter().Raw(cut)), CgmFileEnded);
    EXPECT_EQ(Play(CgmWriter().Begin()), CgmFileEnded) << "no END METAFILE";
}
