/*
 * Plays CGM streams of one or a few elements and reads back the metafile records that come out. A
 * SelectedRecord pairs a record with the pen, brush and font selected when it was drawn, so
 * attribute elements (class 5) are checked through the drawing element (class 4) that follows
 * them; an attribute must therefore come before the element meant to show it. Words gives a
 * record's values as stored, CallOrder in the order of the GDI call's arguments, and TextOf the
 * characters of a text record.
 */
#include <string>

#include "tests/imagefilters/CgmPlayback.h"

// What the CGM player records for each element: the drawing records, their
// coordinates through the point transform (y turned within the default
// extent of 32767), and the pens and brushes selected for them.
namespace {

constexpr int Top = 32767;
constexpr COLORREF Direct = 0x02000000;

// A direct colour of 8-bit components.
CgmParameters Rgb(int red, int green, int blue) {
    return {uint8_t(red), uint8_t(green), uint8_t(blue)};
}

// Values in stored order: for META_POLYLINE the point count, then x and y of each point. The words
// are unsigned, so without the cast to int16_t a coordinate of -4000 would compare as 61536.
std::vector<int> Words(const SelectedRecord& record) {
    std::vector<int> words;
    for (uint16_t word : record.record.words)
        words.push_back(int16_t(word));
    return words;
}

// The text of an EXTTEXTOUT record without a rectangle: y, x, count, options, characters.
std::string TextOf(const SelectedRecord& record) {
    const std::vector<uint16_t>& words = record.record.words;
    std::string text;
    // Two characters share a word, the first in the low byte: character 0 is the low half of word
    // 4, 1 its high half, 2 the low half of word 5. With at(), a record shorter than its count
    // throws instead of being read past its end.
    for (int i = 0; i < int16_t(words.at(2)); ++i)
        text += char(words.at(4 + i / 2) >> (8 * (i % 2)));
    return text;
}

} // namespace

using CgmElementTest = CgmPlayback;

TEST_F(CgmElementTest, PolylineIsDrawnWithANewLinePenThatIsDeletedAfter) {
    CgmWriter cgm;
    cgm.Element(4, 1, CgmInts({10, 20, 30, 40}));
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    const std::vector<SelectedRecord> lines = Drawn(META_POLYLINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Words(lines[0]), (std::vector<int>{2, 10, Top - 20, 30, Top - 40}));
    EXPECT_EQ(lines[0].PenStyle(), PS_SOLID);
    EXPECT_EQ(lines[0].PenWidth(), 1);
    EXPECT_EQ(lines[0].PenColour(), RGB(0, 0, 0));
    EXPECT_EQ(Drawn(META_CREATEPENINDIRECT).size() - 1, Drawn(META_DELETEOBJECT).size())
        << "every pen but the stock one put back is deleted";
}

TEST_F(CgmElementTest, LineTypeWidthAndColourMakeTheLinePen) {
    struct Case {
        int type;
        int style;
    } cases[] = {{1, PS_SOLID}, {2, PS_DASH}, {3, PS_DOT}, {4, PS_DASHDOT}, {5, PS_DASHDOTDOT}, {9, PS_SOLID}};
    for (const Case& c : cases) {
        CgmWriter cgm;
        cgm.Element(5, 2, CgmInts({c.type})).Element(5, 3, CgmInts({5})).Element(5, 4, Rgb(255, 0, 0));
        cgm.Element(4, 1, CgmInts({0, 0, 1, 1}));
        ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
        const std::vector<SelectedRecord> lines = Drawn(META_POLYLINE);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].PenStyle(), c.style) << "line type " << c.type;
        EXPECT_EQ(lines[0].PenWidth(), 5);
        EXPECT_EQ(lines[0].PenColour(), Direct | RGB(255, 0, 0));
    }
}

TEST_F(CgmElementTest, DisjointPolylineDrawsEachPairAsALine) {
    CgmWriter cgm;
    // The pairs are (0, 10) and (20, 30), each a two-point record of its own, so no line joins 10
    // to 20.
    cgm.Element(4, 2, CgmInts({0, 0, 10, 10, 20, 20, 30, 30, 40, 40}));
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    const std::vector<SelectedRecord> lines = Drawn(META_POLYLINE);
    ASSERT_EQ(lines.size(), 2u) << "the fifth point makes no segment";
    EXPECT_EQ(Words(lines[1]), (std::vector<int>{2, 20, Top - 20, 30, Top - 30}));
}

TEST_F(CgmElementTest, FilledPrimitivesTakeTheirPenFromEdgeVisibilityAndFill) {
    struct Case {
        bool edgeVisible;
        int interiorStyle;
        int penStyle;
        // Compared only where the pen style is not PS_NULL, as a null pen draws nothing whatever
        // its colour.
        COLORREF penColour;
        int brushStyle;
    } cases[] = {
        {true, 1, PS_DASH, Direct | RGB(0, 0, 255), BS_SOLID},
        {false, 1, PS_NULL, Direct | RGB(0, 0, 255), BS_SOLID},
        {false, 4, PS_DASH, Direct | RGB(0, 255, 0), BS_NULL}, // hollow: outlined in the fill colour
        {false, 2, PS_NULL, Direct | RGB(0, 0, 255), BS_HATCHED},
    };
    for (const Case& c : cases) {
        CgmWriter cgm;
        // Edge type 2 asks for dashes, the edge colour is blue and the fill green, so the result
        // shows where each pen attribute came from. With interior style 4 and no visible edge, the
        // outline keeps the edge's dashes but takes the fill's green.
        cgm.Element(5, 27, CgmInts({2})).Element(5, 29, Rgb(0, 0, 255)).Element(5, 30, CgmInts({c.edgeVisible}));
        cgm.Element(5, 22, CgmInts({c.interiorStyle})).Element(5, 23, Rgb(0, 255, 0));
        cgm.Element(4, 7, CgmInts({0, 0, 10, 0, 10, 10}));
        ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
        const std::vector<SelectedRecord> polygons = Drawn(META_POLYGON);
        ASSERT_EQ(polygons.size(), 1u);
        SCOPED_TRACE(testing::Message() << "edges " << c.edgeVisible << ", interior style " << c.interiorStyle);
        EXPECT_EQ(polygons[0].PenStyle(), c.penStyle);
        if (c.penStyle != PS_NULL) {
            EXPECT_EQ(polygons[0].PenColour(), c.penColour);
        }
        EXPECT_EQ(polygons[0].BrushStyle(), c.brushStyle);
        if (c.brushStyle != BS_NULL) {
            EXPECT_EQ(polygons[0].BrushColour(), Direct | RGB(0, 255, 0));
        }
    }
}

TEST_F(CgmElementTest, HatchIndexesGiveTheHatchStyles) {
    // The mapping is not index minus 1: HS_FDIAGONAL is 2 and HS_BDIAGONAL is 3, so indexes 3 and
    // 4 trade places.
    const int hatches[][2] = {{1, HS_HORIZONTAL}, {2, HS_VERTICAL}, {3, HS_BDIAGONAL},
                              {4, HS_FDIAGONAL},  {5, HS_CROSS},    {6, HS_DIAGCROSS}};
    for (const auto& hatch : hatches) {
        CgmWriter cgm;
        cgm.Element(5, 22, CgmInts({3})).Element(5, 24, CgmInts({hatch[0]}));
        cgm.Element(4, 11, CgmInts({0, 0, 10, 10}));
        ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
        const std::vector<SelectedRecord> rectangles = Drawn(META_RECTANGLE);
        ASSERT_EQ(rectangles.size(), 1u);
        EXPECT_EQ(rectangles[0].BrushStyle(), BS_HATCHED);
        EXPECT_EQ(rectangles[0].BrushHatch(), hatch[1]) << "hatch index " << hatch[0];
    }
}

TEST_F(CgmElementTest, PolygonSetOfTenVerticesDrawsTwoClosedQuadrilaterals) {
    CgmWriter cgm;
    // Three values per vertex: x, y and an edge flag. Vertex i has x = 10 * i, so an x found in
    // the record tells which vertex it came from.
    CgmParameters vertices;
    for (int i = 0; i < 10; ++i)
        vertices = vertices + CgmInts({i * 10, i, 1});
    cgm.Element(4, 8, vertices);
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    const std::vector<SelectedRecord> sets = Drawn(META_POLYPOLYGON);
    ASSERT_EQ(sets.size(), 1u);
    const std::vector<int> words = Words(sets[0]);
    // One figure count, two point counts, then ten points of two words. The first figure fills
    // words 3 to 12, its last x at 11, and the second fills words 13 to 22. Vertices 8 and 9 are
    // left over, too few for another group of four.
    ASSERT_GE(words.size(), 3u + 2 * 10);
    EXPECT_EQ(words[0], 2);
    EXPECT_EQ(words[1], 5);
    EXPECT_EQ(words[2], 5);
    EXPECT_EQ(words[3], 0) << "the first figure starts at vertex 0";
    EXPECT_EQ(words[11], 0) << "and ends there again";
    EXPECT_EQ(words[13], 40) << "the second starts at vertex 4";
    EXPECT_EQ(words[21], 40);
}

TEST_F(CgmElementTest, RectangleAndCircleDrawTheirBoxes) {
    CgmWriter cgm;
    cgm.Element(4, 11, CgmInts({10, 20, 30, 40})).Element(4, 12, CgmInts({100, 200, 50}));
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    ASSERT_EQ(Drawn(META_RECTANGLE).size(), 1u);
    EXPECT_EQ(CallOrder(Drawn(META_RECTANGLE)[0].record), (std::vector<int>{10, Top - 20, 30, Top - 40}));
    ASSERT_EQ(Drawn(META_ELLIPSE).size(), 1u);
    // Turning y swaps the sides: the circle's upper edge, 200 + 50, becomes Top - 250, the smaller
    // value and so the top of the box.
    EXPECT_EQ(CallOrder(Drawn(META_ELLIPSE)[0].record), (std::vector<int>{50, Top - 250, 150, Top - 150}));
}

TEST_F(CgmElementTest, ElementsWithTooFewParametersAreDropped) {
    CgmWriter cgm;
    cgm.Element(4, 11, CgmInts({10, 20, 30}));                    // RECTANGLE of three values
    cgm.Element(4, 8, CgmInts({0, 0, 1, 10, 0, 1, 10, 10, 1}));   // POLYGON SET of three vertices
    cgm.Element(4, 4, CgmInts({5, 6, 1}) + CgmParameters{20, 'a'}); // TEXT whose string passes the end
    cgm.Element(4, 12, CgmInts({1, 2}));                          // CIRCLE without radius
    cgm.Element(4, 17, CgmInts({0, 0, 10, 0}));                   // ELLIPSE without its second diameter
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    // META_POLYGON is looked for as well because a tilted ellipse is recorded as one.
    for (uint16_t function : {META_RECTANGLE, META_POLYPOLYGON, META_EXTTEXTOUT, META_ELLIPSE, META_POLYGON})
        EXPECT_TRUE(Drawn(function).empty()) << std::hex << function;
}

TEST_F(CgmElementTest, CircularArcThroughThreePointsUsesTheBoxAroundTheFirstTwo) {
    CgmWriter cgm;
    cgm.Element(4, 13, CgmInts({100, 1000, 0, 1100, -100, 1000}));
    cgm.Element(4, 14, CgmInts({100, 1000, 0, 1100, -100, 1000, 0}));
    cgm.Element(4, 14, CgmInts({100, 1000, 0, 1100, -100, 1000, 1}));
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    // The points lie on a circle about (0, 1000) of radius 100, and the first four values are its
    // box. The last four are the start and end points, right and then left, which GDI joins
    // counterclockwise by default, over the top.
    const std::vector<int> expected = {-100, Top - 1100, 100, Top - 900, 100, Top - 1000, -100, Top - 1000};
    ASSERT_EQ(Drawn(META_ARC).size(), 1u);
    EXPECT_EQ(CallOrder(Drawn(META_ARC)[0].record), expected);
    EXPECT_EQ(Drawn(META_ARC)[0].BrushStyle(), -1) << "an open arc selects no brush";
    ASSERT_EQ(Drawn(META_PIE).size(), 1u) << "close type 0";
    EXPECT_EQ(CallOrder(Drawn(META_PIE)[0].record), expected);
    ASSERT_EQ(Drawn(META_CHORD).size(), 1u) << "close type 1";
}

TEST_F(CgmElementTest, CircularArcByCentreRunsBetweenItsVectors) {
    CgmWriter cgm;
    cgm.Element(4, 15, CgmInts({200, 300, 1, 0, 0, 1, 50}));
    cgm.Element(4, 16, CgmInts({200, 300, 1, 0, 0, 1, 50, 1}));
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    ASSERT_EQ(Drawn(META_ARC).size(), 1u);
    // The start and end points are the centre plus the vectors: (201, 300) and (200, 301). They
    // need not lie on the circle, as GDI uses just their direction from the centre of the box.
    EXPECT_EQ(CallOrder(Drawn(META_ARC)[0].record),
              (std::vector<int>{150, Top - 350, 250, Top - 250, 201, Top - 300, 200, Top - 301}));
    EXPECT_EQ(Drawn(META_CHORD).size(), 1u);
}

TEST_F(CgmElementTest, AxisAlignedEllipsesAreEllipsesAndTheirArcsMeetTheBox) {
    CgmWriter cgm;
    // The centre (100, 100), then an end point of each of two diameters: half-axes of 50 along x
    // and 20 along y, so the box is 50-150 by 80-120 before turning.
    cgm.Element(4, 17, CgmInts({100, 100, 150, 100, 100, 120}));
    // From straight right to straight up, and from (1, 1) (meeting the top
    // side first) to (-1, 0).
    cgm.Element(4, 18, CgmInts({100, 100, 150, 100, 100, 120, 1, 0, 0, 1}));
    // From the centre, (1, 1) reaches the top side after 20 along both axes, well before the right
    // side at 50, which gives (120, 120). The vector (-1, 0) gives (50, 100).
    cgm.Element(4, 19, CgmInts({100, 100, 150, 100, 100, 120, 1, 1, -1, 0, 0}));
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    ASSERT_EQ(Drawn(META_ELLIPSE).size(), 1u);
    EXPECT_EQ(CallOrder(Drawn(META_ELLIPSE)[0].record), (std::vector<int>{50, Top - 120, 150, Top - 80}));
    ASSERT_EQ(Drawn(META_ARC).size(), 1u);
    EXPECT_EQ(CallOrder(Drawn(META_ARC)[0].record),
              (std::vector<int>{50, Top - 120, 150, Top - 80, 150, Top - 100, 100, Top - 120}));
    ASSERT_EQ(Drawn(META_PIE).size(), 1u) << "close type 0";
    EXPECT_EQ(CallOrder(Drawn(META_PIE)[0].record),
              (std::vector<int>{50, Top - 120, 150, Top - 80, 120, Top - 120, 50, Top - 100}));
}

TEST_F(CgmElementTest, RotatedEllipsesAreDrawnFromTheirPointLists) {
    CgmWriter cgm;
    // The half-diameters (100, 100) and (-50, 50) are at right angles but tilted by 45 degrees.
    // GDI's Ellipse and Arc take upright boxes, so these shapes go out as lists of points.
    cgm.Element(4, 17, CgmInts({1000, 1000, 1100, 1100, 950, 1050}));
    cgm.Element(4, 18, CgmInts({1000, 1000, 1100, 1100, 950, 1050, 1, 0, 0, 1}));
    cgm.Element(4, 19, CgmInts({1000, 1000, 1100, 1100, 950, 1050, 1, 0, 0, 1, 0}));
    cgm.Element(4, 17, CgmInts({1000, 1000, 1000, 1000, 950, 1050})); // a diameter of length 0
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    const std::vector<SelectedRecord> polygons = Drawn(META_POLYGON);
    ASSERT_EQ(polygons.size(), 2u) << "the whole ellipse and the pie; the empty one is skipped";
    EXPECT_EQ(polygons[0].record.Int(0) % 4, 0);
    EXPECT_EQ(polygons[1].record.Int(1), 1000) << "the pie starts at the centre";
    EXPECT_EQ(polygons[1].record.Int(2), Top - 1000);
    ASSERT_EQ(Drawn(META_POLYLINE).size(), 1u);
    // For the same two vectors the pie has one point more than the open arc: the centre it starts
    // from.
    EXPECT_EQ(Drawn(META_POLYLINE)[0].record.Int(0) + 1, polygons[1].record.Int(0));
}

TEST_F(CgmElementTest, WhatIsDrawnIsHeldToThePictureAndAMarginOfFourTimesItsSize) {
    // The extent (0, 0)-(1000, 500): x from -4000 to 5000, y (turned, 500 - y)
    // from -4000 to 4500; pens and characters up to its diagonal, 1119.
    CgmWriter cgm;
    // The limit 1119 is the root of 1000 * 1000 + 500 * 500, about 1118.03, rounded up. The width
    // 32767 and the height 30000 are both far over it.
    cgm.Element(2, 6, CgmInts({0, 0, 1000, 500})).Element(5, 3, CgmInts({32767})).Element(5, 15, CgmInts({30000}));
    cgm.Element(4, 1, CgmInts({-3000, 250, 4500, -3500}));   // inside the margin: as it is
    cgm.Element(4, 1, CgmInts({0, 0, 20000, 0, 30000, 0}));  // reaching past it
    cgm.Element(4, 1, CgmInts({10000, 0, 20000, 0}));        // wholly past it
    cgm.Element(4, 12, CgmInts({500, 250, 30000}));          // a circle around it all
    cgm.Element(4, 4, CgmInts({20000, 0, 1}) + CgmString("far"));
    cgm.Element(4, 4, CgmInts({10, 10, 1}) + CgmString("near"));
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    const std::vector<SelectedRecord> lines = Drawn(META_POLYLINE);
    // In the second line, 20000 and 30000 are both held to 5000 and merge, leaving two points. In
    // the third, both points are held to the same place, so no line is left to draw.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Words(lines[0]), (std::vector<int>{2, -3000, 250, 4500, 4000}));
    EXPECT_EQ(Words(lines[1]), (std::vector<int>{2, 0, 500, 5000, 500})) << "the points held, then made one";
    EXPECT_EQ(lines[0].PenWidth(), 1119);
    ASSERT_EQ(Drawn(META_ELLIPSE).size(), 1u);
    // The box is held on each side by itself, so the circle becomes an ellipse 9000 wide and 8500
    // high.
    EXPECT_EQ(CallOrder(Drawn(META_ELLIPSE)[0].record), (std::vector<int>{-4000, -4000, 5000, 4500}));
    const std::vector<SelectedRecord> texts = Drawn(META_EXTTEXTOUT);
    // Text starting past the limits is left out, not moved to the edge as a line's points are.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(TextOf(texts[0]), "near");
    EXPECT_EQ(texts[0].font->Int(0), -1119);
}

TEST_F(CgmElementTest, MarkersOfEachType) {
    struct Case {
        int type; // 0: none given
        size_t lines;
        int brushStyle; // of the ellipse, -1 for none
    } cases[] = {{0, 8, -1}, {1, 0, BS_SOLID}, {2, 2, -1}, {3, 8, -1}, {4, 0, BS_NULL}, {5, 2, -1}, {7, 8, -1}};
    // Types 1 and 4 are an ellipse, filled or hollow; 2 and 5 are two lines; 3 is the asterisk of
    // eight. Type 0 sends no marker elements and 7 has no shape of its own, and both give the
    // asterisk.
    for (const Case& c : cases) {
        CgmWriter cgm;
        if (c.type)
            cgm.Element(5, 6, CgmInts({c.type})).Element(5, 7, CgmInts({20})).Element(5, 8, Rgb(0, 128, 0));
        cgm.Element(4, 3, CgmInts({100, 100}));
        ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
        SCOPED_TRACE(testing::Message() << "marker type " << c.type);
        const std::vector<SelectedRecord> lines = Drawn(META_POLYLINE);
        EXPECT_EQ(lines.size(), c.lines);
        const COLORREF colour = c.type ? Direct | RGB(0, 128, 0) : RGB(0, 0, 0);
        for (const SelectedRecord& line : lines)
            EXPECT_EQ(line.PenColour(), colour);
        const std::vector<SelectedRecord> ellipses = Drawn(META_ELLIPSE);
        ASSERT_EQ(ellipses.size(), c.brushStyle < 0 ? 0u : 1u);
        if (!ellipses.empty()) {
            EXPECT_EQ(ellipses[0].BrushStyle(), c.brushStyle);
            EXPECT_EQ(CallOrder(ellipses[0].record), (std::vector<int>{90, Top - 110, 110, Top - 90}));
        }
    }
    // The asterisk before any marker size: half of 327 each way.
    CgmWriter cgm;
    cgm.Element(4, 3, CgmInts({1000, 1000}));
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    // The first of the eight lines is a diagonal arm, 327 / 2 = 163 along x and along y. It starts
    // at the centre instead of crossing it.
    EXPECT_EQ(Words(Drawn(META_POLYLINE)[0]), (std::vector<int>{2, 1000, Top - 1000, 1163, Top - 1163}));
}

TEST_F(CgmElementTest, TextIsDrawnAtItsPositionInTheStateFontColourAndAlignment) {
    CgmWriter cgm;
    cgm.Element(5, 14, Rgb(0, 0, 255)).Element(5, 15, CgmInts({100}));
    cgm.Element(4, 4, CgmInts({50, 60, 1}) + CgmString("Hello"));
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    const std::vector<SelectedRecord> texts = Drawn(META_EXTTEXTOUT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(TextOf(texts[0]), "Hello");
    EXPECT_EQ(texts[0].record.Int(0), Top - 60);
    EXPECT_EQ(texts[0].record.Int(1), 50);
    ASSERT_TRUE(texts[0].font);
    // 100 * 1.3888888 is about 138.9 and is cut to 138. A negative lfHeight asks GDI for a
    // character height, where a positive one would be a cell height.
    EXPECT_EQ(texts[0].font->Int(0), -138) << "the character height times -1.3888888";
    // The font record is a 16-bit LOGFONT: height, width, escapement, orientation and weight take
    // a word each, then byte fields follow in pairs, the earlier in the low byte. Word 5 holds
    // italic and underline, word 7 the output and clip precisions.
    EXPECT_EQ(texts[0].font->Int(4), FW_NORMAL);
    EXPECT_EQ(texts[0].font->words[5] & 0xFF, 0) << "upright";
    EXPECT_EQ(texts[0].font->words[7], OUT_TT_PRECIS | (CLIP_LH_ANGLES | CLIP_TT_ALWAYS) << 8);
    const std::vector<SelectedRecord> colours = Drawn(META_SETTEXTCOLOR);
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours[0].record.Long(0), Direct | RGB(0, 0, 255));
    EXPECT_EQ(Drawn(META_SETTEXTALIGN)[0].record.Int(0), TA_BASELINE);
    EXPECT_EQ(records.back().record.function, META_DELETEOBJECT) << "the font is deleted after the text";
}

TEST_F(CgmElementTest, AppendedTextIsDrawnWithItsTextAsOneString) {
    CgmWriter cgm;
    // The 0 after the position marks the text as not final, so it is held until the append element
    // ends it with a 1. The single record keeps the position of this first element.
    cgm.Element(4, 4, CgmInts({50, 60, 0}) + CgmString("Hello"));
    cgm.Element(4, 6, CgmInts({1}) + CgmString(" world"));
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    const std::vector<SelectedRecord> texts = Drawn(META_EXTTEXTOUT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(TextOf(texts[0]), "Hello world");
    EXPECT_EQ(texts[0].record.Int(1), 50);
}

TEST_F(CgmElementTest, PendingTextIsCutAt255Characters) {
    CgmWriter cgm;
    // 200 + 200 passes 255, so 55 characters of the second part are kept. The third part adds
    // nothing, yet its final flag still causes the text to be drawn.
    cgm.Element(4, 4, CgmInts({0, 0, 0}) + CgmString(std::string(200, 'a')));
    cgm.Element(4, 6, CgmInts({0}) + CgmString(std::string(200, 'b')));
    cgm.Element(4, 6, CgmInts({1}) + CgmString(std::string(200, 'c')));
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    const std::vector<SelectedRecord> texts = Drawn(META_EXTTEXTOUT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(TextOf(texts[0]), std::string(200, 'a') + std::string(55, 'b'));
}

TEST_F(CgmElementTest, FontIndexesChooseWeightSlantAndFaceFromTheFontList) {
    struct Case {
        int index;
        int weight;
        bool italic;
        std::string face;
    } cases[] = {{1, FW_BOLD, true, "Times New Roman"}, {2, FW_NORMAL, false, "Helvetica"},
                 {3, FW_NORMAL, false, "Arial"},        {4, FW_NORMAL, false, "Arial"}, // an empty slot
                 {0, FW_NORMAL, false, "Arial"},        {65, FW_NORMAL, false, "Arial"}};  // ignored
    for (const Case& c : cases) {
        CgmWriter cgm;
        // The list is numbered from 1. HELVETICA is matched although in capitals, the style words
        // in a name set weight and slant, and Courier in slot 3 gives Arial.
        cgm.Element(1, 13, CgmString("Times-BoldItalic") + CgmString("HELVETICA") + CgmString("Courier"));
        cgm.Element(5, 10, CgmInts({c.index})).Element(4, 4, CgmInts({0, 0, 1}) + CgmString("x"));
        ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
        const std::vector<SelectedRecord> texts = Drawn(META_EXTTEXTOUT);
        ASSERT_EQ(texts.size(), 1u);
        ASSERT_TRUE(texts[0].font);
        SCOPED_TRACE(testing::Message() << "font index " << c.index);
        EXPECT_EQ(texts[0].font->Int(4), c.weight);
        EXPECT_EQ(texts[0].font->words[5] & 0xFF, c.italic ? 1 : 0);
        // The face name starts at word 9, after 18 bytes of other fields, and its ending zero
        // stops the std::string.
        const char* face = reinterpret_cast<const char*>(texts[0].font->words.data() + 9);
        EXPECT_EQ(std::string(face), c.face);
    }
}

TEST_F(CgmElementTest, AFontListWhoseNamePassesItsParametersIsDropped) {
    CgmWriter cgm;
    // The second name claims 200 characters and has 2. The whole list is dropped, the well-formed
    // first name included: index 1 would otherwise give a bold font.
    cgm.Element(1, 13, CgmString("Times-Bold") + CgmParameters{200, 'x', 'y'});
    cgm.Element(5, 10, CgmInts({1})).Element(4, 4, CgmInts({0, 0, 1}) + CgmString("x"));
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    ASSERT_EQ(Drawn(META_EXTTEXTOUT).size(), 1u);
    EXPECT_EQ(Drawn(META_EXTTEXTOUT)[0].font->Int(4), FW_NORMAL);
}

TEST_F(CgmElementTest, CharacterOrientationTurnsTheTextWithItsBaseVector) {
    // Counterclockwise, as the picture's y runs upwards.
    const int cases[][3] = {{1, 0, 0}, {0, 1, 900}, {-1, 0, 1800}, {0, -1, 2700}, {1, 1, 450}, {100, -100, 3150}};
    for (const auto& c : cases) {
        CgmWriter cgm;
        // The up vector comes first and stays (0, 1); the base vector after it gives the angle, in
        // tenths of a degree. Its length does not matter: (100, -100) is -45 degrees, brought into
        // range as 3150.
        cgm.Element(5, 16, CgmInts({0, 1, c[0], c[1]})).Element(4, 4, CgmInts({0, 0, 1}) + CgmString("x"));
        ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
        const std::vector<SelectedRecord> texts = Drawn(META_EXTTEXTOUT);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].font->Int(2), c[2]) << "base " << c[0] << ", " << c[1];
        EXPECT_EQ(texts[0].font->Int(3), c[2]);
    }
}

TEST_F(CgmElementTest, TextAlignmentGivesTheAlignmentFlags) {
    // A 0 stands for the normal position, which here is left and baseline. TA_LEFT and TA_TOP are
    // both 0, so the first case expects a plain 0.
    const int cases[][3] = {{1, 1, TA_LEFT | TA_TOP},      {2, 1, TA_CENTER | TA_TOP}, {3, 2, TA_RIGHT | TA_BOTTOM},
                            {0, 4, TA_LEFT | TA_BASELINE}, {2, 0, TA_CENTER | TA_BASELINE}};
    for (const auto& c : cases) {
        CgmWriter cgm;
        cgm.Element(5, 18, CgmInts({c[0], c[1], 0, 0, 0, 0})).Element(4, 4, CgmInts({0, 0, 1}) + CgmString("x"));
        ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
        EXPECT_EQ(Drawn(META_SETTEXTALIGN)[0].record.Int(0), c[2]) << c[0] << ", " << c[1];
    }
}

TEST_F(CgmElementTest, CharacterSpacingSetsTheExtraFromTheAverageWidth) {
    CgmWriter cgm;
    cgm.Element(4, 4, CgmInts({0, 0, 1}) + CgmString("x"));
    // The spacing is a fixed-point number in two words, the whole part and then 65536ths: 1 and
    // 0x8000 make 1.5.
    cgm.Element(5, 13, CgmInts({1, 0x8000})).Element(4, 4, CgmInts({0, 0, 1}) + CgmString("x"));
    ASSERT_EQ(PlayPicture(cgm), CgmEndOfMetafile);
    const std::vector<SelectedRecord> extras = Drawn(META_SETTEXTCHAREXTRA);
    ASSERT_EQ(extras.size(), 2u);
    EXPECT_EQ(extras[0].record.Int(0), 0);
    // The average width depends on the machine's fonts and resolution, so it is measured here with
    // the state's font and not written as a number.
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontIndirectA(&state->font);
    HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(screen, &metrics);
    // SelectObject returns the font as it puts the former one back, so the font is out of the DC
    // before it is deleted.
    DeleteObject(SelectObject(screen, previous));
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(extras[1].record.Int(0), int(metrics.tmAveCharWidth * 1.5f));
    // Rules out that the line above compared 0 with 0.
    EXPECT_GT(extras[1].record.Int(0), 0);
}
