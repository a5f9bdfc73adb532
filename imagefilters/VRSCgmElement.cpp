/*
 * Plays one element of a binary CGM file per call; PlayCgmElement returns CgmContinue while there
 * may be more to play. The command word gives class, id and length; the parameters are gathered
 * whole into the state's buffer, and PlayElement hands them on by class. Descriptors and
 * attributes change the state, which lasts from call to call, and primitives draw from it on the
 * recording. Points, pen widths and character heights are scaled as they are read, so the VDC
 * extent has to come before the elements that depend on it. An unknown element is passed over, its
 * parameters already read.
 */
#include "imagefilters/VRSCgmElement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "foundation/VRSLetterCase.h"
#include "imagefilters/VRSCgmDrawing.h"
#include "imagefilters/VRSCgmEllipse.h"

namespace {

// A length field of 31 is no length: the real ones follow in partition words.
constexpr int LongForm = 31;
// The high bit of a partition word tells that another partition follows this one; the other 15
// bits are its length.
constexpr uint16_t MorePartitions = 0x8000;

// The element's parameters, read only inside their length.
class Parameters {
public:
    // Points into the state's buffer and notes its length once, so it has to be made after the
    // parameters are read and not be used past the next element.
    explicit Parameters(const VRSCgmState& state) : data(state.parameters.data()), length(state.parameterLength) {}

    int Length() const { return length; }
    // Int, Unsigned and Point do not check their range; a caller asks this first, or bounds its
    // loop by Length.
    bool Has(int bytes) const { return length >= bytes; }
    // The 16-bit parameter k, at bytes 2k and 2k + 1.
    int Int(int k) const { return int16_t(data[2 * k] << 8 | data[2 * k + 1]); }
    // The offset counts bytes, unlike the k of Int, as a colour component or index may be a single
    // byte. Two bytes are read high byte first.
    int Unsigned(int offset, int size) const {
        return size == 2 ? data[offset] << 8 | data[offset + 1] : data[offset];
    }
    // Here k counts 16-bit numbers, not points: the second point of a list is at k = 2.
    POINT Point(const VRSCgmState& state, int k) const { return CgmPoint(state, Int(k), Int(k + 1)); }
    // The string at that offset: a length byte and its characters; false
    // when they pass the parameters.
    bool String(int offset, std::string& text) const {
        // The first test guards the read of the length byte itself. With offset 6 and a length
        // byte of 5, the string ends at byte 12, so at least 12 bytes of parameters are needed.
        if (offset >= length || offset + 1 + data[offset] > length)
            return false;
        text.assign(reinterpret_cast<const char*>(data) + offset + 1, data[offset]);
        return true;
    }

private:
    const uint8_t* data;
    int length;
};

// Copies the next bytes of the file, refilling the read buffer as it runs
// out; with no place to copy to, skips them. False when the file ends first.
bool ReadBytes(VRSCgmState& state, uint8_t* to, int count) {
    while (count > 0) {
        // A read may straddle blocks: for 10 bytes with 4 left in the buffer, 4 are taken, the
        // buffer is refilled and the other 6 follow. A count of 0 succeeds without touching the
        // file.
        if (state.readPosition >= state.bytesInBuffer && ReadCgmBlock(state) <= 0)
            return false;
        const int taken = std::min(count, state.bytesInBuffer - state.readPosition);
        if (to) {
            std::memcpy(to, state.readBuffer.data() + state.readPosition, size_t(taken));
            to += taken;
        }
        state.readPosition += taken;
        count -= taken;
    }
    return true;
}

bool ReadWord(VRSCgmState& state, uint16_t& word) {
    uint8_t bytes[2];
    if (!ReadBytes(state, bytes, 2))
        return false;
    // CGM stores its words high byte first, so they are put together by hand.
    word = uint16_t(bytes[0] << 8 | bytes[1]);
    return true;
}

// Appends a piece of parameters and skips the byte that pads an odd one.
bool ReadPiece(VRSCgmState& state, int length) {
    // No check for room is made here: the short form brings at most 30 bytes to an empty buffer,
    // and ReadPartitions tests the sum before it calls.
    if (!ReadBytes(state, state.parameters.data() + state.parameterLength, length))
        return false;
    state.parameterLength += length;
    // The pad brings the file back to a 16-bit boundary, where the next word starts; it is not
    // counted as a parameter.
    return length % 2 == 0 || ReadBytes(state, nullptr, 1);
}

// The parameters of the long form: partitions joined, never past the
// parameter buffer.
VRSCgmOutcome ReadPartitions(VRSCgmState& state) {
    for (;;) {
        uint16_t word = 0;
        if (!ReadWord(state, word))
            return CgmFileEnded;
        const int length = word & ~MorePartitions;
        // Tested before reading, as one partition alone can claim 32767 bytes and any number of
        // them may follow each other.
        if (state.parameterLength + length > VRSCgmState::BlockSize)
            return CgmNotAcceptable;
        if (!ReadPiece(state, length))
            return CgmFileEnded;
        // A word of 0x8100 announces 256 bytes and a further partition; 0x0100 announces the same
        // 256 bytes as the last.
        if (!(word & MorePartitions))
            return CgmContinue;
    }
}

// Bytes of a precision of 8 or 16 bits; 0 for any other.
int PrecisionBytes(int bits) {
    return bits == 8 ? 1 : bits == 16 ? 2 : 0;
}

// Type 1 and types not listed come out solid.
int LineStyle(int type) {
    switch (type) {
    case 2:
        return PS_DASH;
    case 3:
        return PS_DOT;
    case 4:
        return PS_DASHDOT;
    case 5:
        return PS_DASHDOTDOT;
    default:
        return PS_SOLID;
    }
}

// The table is indexed from 0 and the file's hatches from 1, so 3 gives HS_BDIAGONAL; an index
// outside 1 to 5 gives the diagonal cross.
int HatchStyle(int index) {
    constexpr int Hatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_BDIAGONAL, HS_FDIAGONAL, HS_CROSS};
    return index >= 1 && index <= 5 ? Hatches[index - 1] : HS_DIAGCROSS;
}

// A thin line in a scaled-down picture still gets a width: 3 at a scale of 0.25 truncates to 0 and
// is raised to 1.
LONG PenWidth(const VRSCgmState& state, int value) {
    return std::max(1, int(float(value) * state.scale));
}

std::vector<POINT> Points(const VRSCgmState& state, const Parameters& parameters) {
    std::vector<POINT> points;
    // Counts whole 16-bit numbers and drops a coordinate without its partner: 14 bytes hold 7
    // numbers and give 3 points.
    for (int k = 0; k + 1 < parameters.Length() / 2; k += 2)
        points.push_back(parameters.Point(state, k));
    return points;
}

// Escapement of text whose baseline runs along the vector: counterclockwise
// tenths of a degree, as the picture's y runs upwards. Writers store upright
// text with the base vector (1, 0) and text reading up the picture with
// (0, 1), so the escapement is the vector's own angle: taken the other way
// round, every turned string would read downwards.
int Escapement(int baseX, int baseY) {
    // Rounded to a whole degree, then brought into 0 to 359: (0, 1) gives 90 and so 900, while (0,
    // -1) gives -90, then 270 and so 2700.
    int angle = int(std::floor(std::atan2(double(baseY), double(baseX)) * 180.0 / std::numbers::pi + 0.5));
    if (angle < 0)
        angle += 360;
    return angle % 360 * 10;
}

// Derives a font from words found anywhere in the listed name, in either case. The index counts
// from 1, and one outside the list leaves the current font as it is.
void SelectFont(VRSCgmState& state, int index) {
    if (index < 1 || index > VRSCgmState::FontSlots)
        return;
    std::string name = state.fontList[size_t(index - 1)];
    for (char& c : name)
        c = VRSLetterCase::ToLower(c);
    state.font.lfWeight = name.find("bold") != std::string::npos ? FW_BOLD : FW_NORMAL;
    state.font.lfItalic = name.find("italic") != std::string::npos;
    const char* face = "Arial";
    if (name.find("helvetica") != std::string::npos)
        face = "Helvetica";
    // Tested last, so a name with both words gets Times New Roman; a name with neither keeps
    // Arial.
    if (name.find("times") != std::string::npos)
        face = "Times New Roman";
    std::strcpy(state.font.lfFaceName, face);
}

void ReadFontList(VRSCgmState& state, const Parameters& parameters) {
    // Read into a list of its own, so that a string running past the parameters leaves the old
    // font list whole.
    std::array<std::string, VRSCgmState::FontSlots> names;
    int offset = 0;
    for (std::string& name : names) {
        // A list shorter than the slots is accepted, and the slots left over become empty names;
        // strings beyond the last slot are not read.
        if (offset >= parameters.Length())
            break;
        if (!parameters.String(offset, name))
            return;
        // The length byte counts as well, so even an empty string moves the offset on.
        offset += 1 + int(name.size());
    }
    state.fontList = names;
}

void SetClip(HDC dc, VRSCgmState& state, bool on) {
    // IntersectClipRect can only shrink a clip, so the earlier one is undone by going back to the
    // saved context. clipActive keeps saves and restores paired, with at most one save
    // outstanding.
    if (state.clipActive)
        RestoreDC(dc, -1);
    state.clipActive = on;
    if (!on)
        return;
    SaveDC(dc);
    // Cut to the drawing bounds, the clip keeps the same part of the picture.
    RECT clip = state.clip;
    // The result is not needed: a clip wholly outside becomes a flat box, and intersecting with
    // that leaves nothing visible. The state keeps its uncut clip.
    CgmHoldBox(state, clip);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
}

// Scale, the recording's window and the raster size; an extent of no width
// or height is ignored, and the picture keeps the size it had.
void SetVdcExtent(HDC dc, VRSCgmState& state, const Parameters& parameters) {
    int x1 = parameters.Int(0), y1 = parameters.Int(1), x2 = parameters.Int(2), y2 = parameters.Int(3);
    int w = std::abs(x2 - x1), h = std::abs(y2 - y1);
    if (w == 0 || h == 0)
        return;
    // Set back to 1 first, so that a scale from an earlier extent does not linger when this one
    // fits.
    state.scale = 1;
    if (w > 32767 || h > 32767) {
        // Corners are 16-bit numbers but their distance can need 17 bits. From -32768 to 32767 the
        // width is 65535, the scale just under 0.5, and the corners become -16383 and 16383, 32766
        // apart.
        state.scale = 32767.0f / float(std::max(w, h));
        for (int* value : {&x1, &y1, &x2, &y2})
            *value = int(float(*value) * state.scale);
        w = std::abs(x2 - x1);
        h = std::abs(y2 - y1);
    }
    // The extent keeps the corners in the order the file gave; the window and the clip below take
    // them sorted, with the window's extents positive because CgmPoint has already turned y
    // downwards.
    state.vdcExtent = {x1, y1, x2, y2};
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, std::min(x1, x2), std::min(y1, y2), nullptr);
    SetWindowExtEx(dc, w, h, nullptr);
    state.clip = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    // Fits the longer side to 600: an extent of 1000 x 500 gives 600 x 300. For 500 x 1000 the
    // height first comes to 1200, so the width is worked out again as 300 and the height set to
    // 600.
    state.rasterHeight = int(double(h) * (600.0 / double(w)));
    state.rasterWidth = 600;
    if (state.rasterHeight > 600) {
        state.rasterWidth = int(double(w) * (600.0 / double(h)));
        state.rasterHeight = 600;
    }
}

// The fill covers the extent in force now, so a later VDC extent does not widen it.
void SetBackground(HDC dc, VRSCgmState& state) {
    const COLORREF colour = CgmComponents(state, 0);
    state.defaultColour = colour;
    FillCgmExtent(dc, state, colour);
    // Colours the file has not given follow the background so that they stand out from it: on
    // white they become black. One already given is left alone.
    const COLORREF inverse = RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour));
    if (!state.lineColourGiven)
        state.linePen.lopnColor = inverse;
    if (!state.edgeColourGiven)
        state.edgePen.lopnColor = inverse;
    if (!state.fillColourGiven)
        state.fill.lbColor = inverse;
    if (!state.textColourGiven)
        state.textColour = inverse;
}

// Refuses the file only for a number format that cannot be read; a descriptor too short for its
// value is passed over and the earlier setting stays.
VRSCgmOutcome PlayDescriptor(VRSCgmState& state, int id, const Parameters& parameters) {
    const int colourSize = state.colourPrecision;
    switch (id) {
    case 3: // VDC TYPE: integer only
        return parameters.Has(2) && parameters.Int(0) != 0 ? CgmNotAcceptable : CgmContinue;
    case 4: // INTEGER PRECISION: 16 bits only
        return parameters.Has(2) && parameters.Int(0) != 16 ? CgmNotAcceptable : CgmContinue;
    case 7: // COLOUR PRECISION
    case 8: // COLOUR INDEX PRECISION
        if (parameters.Has(2)) {
            // Kept as bytes, not bits, since it serves as the size and stride for reading
            // parameters.
            const int bytes = PrecisionBytes(parameters.Int(0));
            if (bytes == 0)
                return CgmNotAcceptable;
            (id == 7 ? state.colourPrecision : state.colourIndexPrecision) = bytes;
        }
        return CgmContinue;
    case 9: // MAXIMUM COLOUR INDEX: the table only grows
        if (parameters.Has(state.colourIndexPrecision)) {
            const uint32_t most = uint32_t(parameters.Unsigned(0, state.colourIndexPrecision));
            if (most > state.maxColourIndex) {
                // The highest index is itself valid, so 255 needs 256 entries. Growing refills the
                // whole table, and entries set before it go back to unset.
                state.colourTable.assign(most + 1, VRSCgmState::UnsetColour);
                state.maxColourIndex = most;
            }
        }
        return CgmContinue;
    case 10: // COLOUR VALUE EXTENT: the white point; a component of 0 would scale nothing
        // The extent holds two colours, the lowest and the highest, and the second is the one
        // wanted: its components start at byte 3 with one-byte values and at byte 6 with two-byte
        // ones.
        if (parameters.Has(6 * colourSize)) {
            std::array<int, 3> white;
            for (int i = 0; i < 3; ++i)
                white[size_t(i)] = parameters.Unsigned((3 + i) * colourSize, colourSize);
            if (std::count(white.begin(), white.end(), 0) == 0)
                state.colourValueExtent = white;
        }
        return CgmContinue;
    case 13:
        ReadFontList(state, parameters);
        return CgmContinue;
    default:
        return CgmContinue;
    }
}

void PlayPictureDescriptor(HDC dc, VRSCgmState& state, int id, const Parameters& parameters) {
    if (id == 2 && parameters.Has(2))
        state.colourSelectionMode = parameters.Int(0);
    else if (id == 6 && parameters.Has(8))
        SetVdcExtent(dc, state, parameters);
    else if (id == 7 && parameters.Has(3 * state.colourPrecision))
        SetBackground(dc, state);
}

// Id 5 only stores the rectangle, which takes effect when id 6 next turns clipping on. Its corners
// are sorted after the transform, as turning y round swaps top and bottom.
void PlayControl(HDC dc, VRSCgmState& state, int id, const Parameters& parameters) {
    if (id == 5 && parameters.Has(8)) {
        const POINT a = parameters.Point(state, 0);
        const POINT b = parameters.Point(state, 2);
        state.clip = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    } else if (id == 6 && parameters.Has(2)) {
        SetClip(dc, state, parameters.Int(0) == 1);
    }
}

void PlayText(HDC dc, VRSCgmState& state, const Parameters& parameters, bool appended) {
    std::string piece;
    // The 16-bit number that holds the final flag. TEXT has a point before it, so its flag is
    // number 2 and its string starts at byte 6; APPEND TEXT has no point, so they are at number 0
    // and byte 2.
    const int finalFlag = appended ? 0 : 2;
    if (!parameters.Has(2 * finalFlag + 2) || !parameters.String(2 * finalFlag + 2, piece))
        return;
    if (appended) {
        state.pendingText += piece;
    } else {
        state.textPosition = parameters.Point(state, 0);
        state.pendingText = piece;
    }
    // Cut after joining, so that a run of appended pieces cannot grow the text without limit.
    state.pendingText.resize(std::min(state.pendingText.size(), size_t(VRSCgmState::PendingTextLength)));
    // Text that is not final waits for its appended pieces. Drawing does not empty it; the next
    // TEXT replaces it.
    if (parameters.Int(finalFlag) != 0)
        DrawCgmText(dc, state);
}

// A group held to the drawing bounds that keeps fewer than three points
// lies on their edge, out of sight, and is left out.
void DrawPolygonSet(HDC dc, const VRSCgmState& state, const Parameters& parameters) {
    std::vector<POINT> points;
    std::vector<INT> counts;
    // A group is four vertices of three 16-bit numbers, x, y and an edge flag that is not used: 12
    // numbers or 24 bytes. So 48 bytes make two figures, and a remainder short of 24 is dropped.
    for (int group = 0; group < parameters.Length() / 24; ++group) {
        const int first = group * 12;
        std::vector<POINT> figure;
        for (int vertex = 0; vertex < 4; ++vertex)
            figure.push_back(parameters.Point(state, first + 3 * vertex));
        // The first vertex is repeated to close the figure, as PolyPolygon does not close its
        // polygons itself.
        figure.push_back(figure.front());
        if (!CgmHoldPoints(state, figure) || figure.size() < 3)
            continue;
        // The figures are gathered for one call, so that they are filled together and one inside
        // another can leave a hole.
        points.insert(points.end(), figure.begin(), figure.end());
        counts.push_back(INT(figure.size()));
    }
    if (!counts.empty())
        DrawFilled(dc, state, [&] { PolyPolygon(dc, points.data(), counts.data(), int(counts.size())); });
}

// An arc of an ellipse through the box, from the ray through one point to
// the ray through the other: open with the line pen, else a pie or a chord.
enum class ArcShape { Open, Pie, Chord };

void DrawArc(HDC dc, const VRSCgmState& state, RECT box, POINT start, POINT end, ArcShape shape) {
    if (!CgmHoldBox(state, box))
        return;
    // The two points only give directions from the centre of the box and need not lie on the
    // ellipse, but they are recorded as coordinates and so held as well.
    start = CgmHeldPoint(state, start);
    end = CgmHeldPoint(state, end);
    if (shape == ArcShape::Open) {
        DrawWithLinePen(dc, state, [&] { Arc(dc, box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y); });
        return;
    }
    DrawFilled(dc, state, [&] {
        if (shape == ArcShape::Pie)
            Pie(dc, box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y);
        else
            Chord(dc, box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y);
    });
}

// A rectangle or an ellipse in the box, cut to the drawing bounds.
void DrawFilledBox(HDC dc, const VRSCgmState& state, RECT box, BOOL(WINAPI* shape)(HDC, int, int, int, int)) {
    // GDI's Rectangle and Ellipse share one signature, which lets the caller pass either of them
    // as the shape.
    if (CgmHoldBox(state, box))
        DrawFilled(dc, state, [&] { shape(dc, box.left, box.top, box.right, box.bottom); });
}

ArcShape ClosedShape(int closeType) {
    return closeType == 0 ? ArcShape::Pie : ArcShape::Chord;
}

void DrawThreePointArc(HDC dc, const VRSCgmState& state, const Parameters& parameters, ArcShape shape) {
    const POINT p1 = parameters.Point(state, 0);
    const POINT p2 = parameters.Point(state, 2);
    const POINT p3 = parameters.Point(state, 4);
    DrawArc(dc, state, {2 * p2.x - p1.x, p2.y, p1.x, 2 * p1.y - p2.y}, p1, p3, shape);
}

// The parameters are the centre, the start and end vectors at numbers 2 and 4, and the radius at
// 6. The vectors are relative to the centre with y upwards, so y is subtracted in recorded
// coordinates.
void DrawCentreArc(HDC dc, const VRSCgmState& state, const Parameters& parameters, ArcShape shape) {
    const POINT c = parameters.Point(state, 0);
    const int r = int(float(parameters.Int(6)) * state.scale);
    auto edge = [&](int k) {
        return POINT{c.x + int(float(parameters.Int(k)) * state.scale),
                     c.y - int(float(parameters.Int(k + 1)) * state.scale)};
    };
    DrawArc(dc, state, {c.x - r, c.y - r, c.x + r, c.y + r}, edge(2), edge(4), shape);
}

// Where a direction from the centre meets the box of an axis-aligned
// ellipse of half-axes a and b.
POINT EdgePoint(POINT c, int a, int b, VRSCgmVector v) {
    // A vector without direction gives the centre, and the two tests for a single zero below keep
    // the divisions from dividing by 0.
    if (v.x == 0 && v.y == 0)
        return c;
    const int vertical = v.y > 0 ? c.y - b : c.y + b;
    const int horizontal = v.x > 0 ? c.x + a : c.x - a;
    if (v.x == 0)
        return {c.x, vertical};
    if (v.y == 0)
        return {horizontal, c.y};
    // The side reached first is the one with the smaller factor. With a = 100, b = 50 and v = (1,
    // 1), ty is 50 and tx 100, so the point is 50 to the right on the top side.
    const float ty = std::fabs(float(b) / v.y);
    const float tx = std::fabs(float(a) / v.x);
    if (ty < tx)
        return {c.x + int(v.x * ty), vertical};
    return {horizontal, c.y - int(v.y * tx)};
}

// ELLIPSE (mode whole) and the elliptical arcs.
void DrawEllipse(HDC dc, const VRSCgmState& state, const Parameters& parameters, VRSCgmEllipseMode mode) {
    const POINT c = parameters.Point(state, 0);
    const POINT d1 = parameters.Point(state, 2);
    const POINT d2 = parameters.Point(state, 4);
    auto vector = [&](int k) {
        return VRSCgmVector{float(parameters.Int(k)) * state.scale, float(parameters.Int(k + 1)) * state.scale};
    };
    // A whole ellipse ends after its three points; the vectors are read only for arcs, whose
    // callers have checked the length for them.
    const VRSCgmVector start = mode == CgmWholeEllipse ? VRSCgmVector{} : vector(6);
    const VRSCgmVector end = mode == CgmWholeEllipse ? VRSCgmVector{} : vector(8);
    // GDI draws ellipses only along the axes. When the first diameter is level and the second
    // upright, the box follows by mirroring each end through the centre; other ellipses are worked
    // out as points further down.
    if (d2.x == c.x && d1.y == c.y) {
        const RECT box = {2 * c.x - d1.x, d2.y, d1.x, 2 * c.y - d2.y};
        if (mode == CgmWholeEllipse) {
            DrawFilledBox(dc, state, box, Ellipse);
            return;
        }
        const int a = d1.x - c.x;
        const int b = c.y - d2.y;
        const ArcShape shape = mode == CgmOpenArc ? ArcShape::Open : mode == CgmPieArc ? ArcShape::Pie : ArcShape::Chord;
        DrawArc(dc, state, box, EdgePoint(c, a, b, start), EdgePoint(c, a, b, end), shape);
        return;
    }
    std::vector<POINT> points;
    if (CgmEllipsePoints(c, d1, d2, start, end, points, mode) != FilterSuccess || !CgmHoldPoints(state, points))
        return;
    // In the point form a pie or a chord is already closed by its mode, so both are drawn as a
    // polygon.
    if (mode == CgmOpenArc)
        DrawWithLinePen(dc, state, [&] { Polyline(dc, points.data(), int(points.size())); });
    else
        DrawFilled(dc, state, [&] { Polygon(dc, points.data(), int(points.size())); });
}

// Lines of that many points each.
void DrawLines(HDC dc, const VRSCgmState& state, const std::vector<POINT>& points, size_t perLine) {
    // One pen serves all the lines, but each is held to the bounds on its own, so one lying
    // outside does not stop the others. Points too few for a last line are dropped.
    DrawWithLinePen(dc, state, [&] {
        for (size_t first = 0; first + perLine <= points.size(); first += perLine) {
            std::vector<POINT> line(points.begin() + ptrdiff_t(first), points.begin() + ptrdiff_t(first + perLine));
            if (CgmHoldPoints(state, line))
                Polyline(dc, line.data(), int(line.size()));
        }
    });
}

void PlayPrimitive(HDC dc, VRSCgmState& state, int id, const Parameters& parameters) {
    switch (id) {
    case 1: { // POLYLINE
        const std::vector<POINT> points = Points(state, parameters);
        // An empty list would make perLine 0, and the loop in DrawLines would then never advance.
        if (!points.empty())
            DrawLines(dc, state, points, points.size());
        break;
    }
    case 2: // DISJOINT POLYLINE
        DrawLines(dc, state, Points(state, parameters), 2);
        break;
    case 3: // POLYMARKER
        // The marker's coordinates are passed unscaled, as DrawCgmMarker adds its size to them
        // before the transform.
        for (int k = 0; k + 1 < parameters.Length() / 2; k += 2)
            DrawCgmMarker(dc, state, parameters.Int(k), parameters.Int(k + 1));
        break;
    case 4:
    case 6:
        PlayText(dc, state, parameters, id == 6);
        break;
    case 7: { // POLYGON
        std::vector<POINT> points = Points(state, parameters);
        if (CgmHoldPoints(state, points))
            DrawFilled(dc, state, [&] { Polygon(dc, points.data(), int(points.size())); });
        break;
    }
    case 8:
        DrawPolygonSet(dc, state, parameters);
        break;
    case 11: // RECTANGLE
        if (parameters.Has(8)) {
            const POINT a = parameters.Point(state, 0);
            const POINT b = parameters.Point(state, 2);
            DrawFilledBox(dc, state, {a.x, a.y, b.x, b.y}, Rectangle);
        }
        break;
    case 12: // CIRCLE
        if (parameters.Has(6)) {
            const POINT c = parameters.Point(state, 0);
            const int r = int(float(parameters.Int(2)) * state.scale);
            DrawFilledBox(dc, state, {c.x - r, c.y - r, c.x + r, c.y + r}, Ellipse);
        }
        break;
    case 13:
    case 14:
        // Three points take 12 bytes; the closed form adds its close type as number 6, hence 14.
        if (parameters.Has(id == 13 ? 12 : 14))
            DrawThreePointArc(dc, state, parameters, id == 13 ? ArcShape::Open : ClosedShape(parameters.Int(6)));
        break;
    case 15:
    case 16:
        if (parameters.Has(id == 15 ? 14 : 16))
            DrawCentreArc(dc, state, parameters, id == 15 ? ArcShape::Open : ClosedShape(parameters.Int(7)));
        break;
    case 17:
        if (parameters.Has(12))
            DrawEllipse(dc, state, parameters, CgmWholeEllipse);
        break;
    case 18:
        // Three points and two vectors take 20 bytes; the closed arc below adds its close type as
        // number 10, hence 22.
        if (parameters.Has(20))
            DrawEllipse(dc, state, parameters, CgmOpenArc);
        break;
    case 19:
        if (parameters.Has(22))
            DrawEllipse(dc, state, parameters, parameters.Int(10) != 0 ? CgmChordArc : CgmPieArc);
        break;
    default:
        break;
    }
}

// The attributes given as a colour parameter, each with its given flag.
void PlayColourAttribute(VRSCgmState& state, int id) {
    // The caller has checked that a colour of the current size is present. The given flags keep a
    // later background from replacing the colour; the marker's colour has none, as the background
    // does not touch it.
    const COLORREF colour = GetCgmColour(state);
    switch (id) {
    case 4:
        state.linePen.lopnColor = colour;
        state.lineColourGiven = true;
        break;
    case 8:
        state.markerColour = colour;
        break;
    case 14:
        state.textColour = colour;
        state.textColourGiven = true;
        break;
    case 23:
        state.fill.lbColor = colour;
        state.fillColourGiven = true;
        break;
    case 29:
        state.edgePen.lopnColor = colour;
        state.edgeColourGiven = true;
        break;
    default:
        break;
    }
}

void PlayTextAttribute(VRSCgmState& state, int id, const Parameters& parameters) {
    switch (id) {
    case 10:
        SelectFont(state, parameters.Int(0));
        break;
    // A signed whole part and a fraction in 65536ths: 0 and 0x4000 give 0.25, and -1 with 0x8000
    // gives -0.5.
    case 13: // CHARACTER SPACING: a fixed-point real
        if (parameters.Has(4))
            state.characterSpacing = float(parameters.Int(0)) + float(parameters.Unsigned(2, 2)) / 65536.0f;
        break;
    case 15:
        // Negative, so that the font is chosen by character height and not by cell height: 100 at
        // scale 1 gives -138.
        state.font.lfHeight = LONG(float(parameters.Int(0)) * state.scale * -1.3888888f);
        break;
    // The base vector is numbers 2 and 3; the up vector before it is not used.
    case 16: // CHARACTER ORIENTATION: the base vector
        if (parameters.Has(8))
            state.font.lfEscapement = state.font.lfOrientation = Escapement(parameters.Int(2), parameters.Int(3));
        break;
    case 18:
        if (parameters.Has(4)) {
            const int horizontal = parameters.Int(0);
            const int vertical = parameters.Int(1);
            // Values not named here fall back to left and to the baseline.
            state.textAlignment = horizontal == 2 ? TA_CENTER : horizontal == 3 ? TA_RIGHT : TA_LEFT;
            state.textAlignment |= vertical == 1 ? TA_TOP : vertical == 2 ? TA_BOTTOM : TA_BASELINE;
        }
        break;
    default:
        break;
    }
}

void PlayAttribute(VRSCgmState& state, int id, const Parameters& parameters) {
    constexpr int ColourAttributes[] = {4, 8, 14, 23, 29};
    constexpr int TextAttributes[] = {10, 13, 15, 16, 18};
    if (std::count(std::begin(ColourAttributes), std::end(ColourAttributes), id)) {
        // Colours and the colour table are dealt with before the general test for two bytes,
        // because a colour index may take only one.
        if (parameters.Has(CgmColourSize(state)))
            PlayColourAttribute(state, id);
        return;
    }
    if (id == 34) {
        if (parameters.Has(state.colourIndexPrecision))
            ReadCgmColourTable(state, parameters.Length());
        return;
    }
    if (!parameters.Has(2))
        return;
    if (std::count(std::begin(TextAttributes), std::end(TextAttributes), id)) {
        PlayTextAttribute(state, id, parameters);
        return;
    }
    const int value = parameters.Int(0);
    switch (id) {
    case 2:
        state.linePen.lopnStyle = UINT(LineStyle(value));
        break;
    case 3:
        // Scaled with the extent in force now; a later extent does not change a width already
        // stored.
        state.linePen.lopnWidth.x = PenWidth(state, value);
        break;
    case 6:
        state.markerType = value;
        break;
    case 7:
        // Left in file units, unlike the pen widths, since the marker is scaled when it is drawn.
        state.markerSize = value;
        break;
    case 22: // INTERIOR STYLE
        // Styles 2 and 3, pattern and hatch, are both drawn hatched; the rest are hollow, which
        // DrawFilled may still outline.
        state.fill.lbStyle = value == 1 ? BS_SOLID : value == 2 || value == 3 ? BS_HATCHED : BS_NULL;
        break;
    case 24:
        state.fill.lbHatch = ULONG_PTR(HatchStyle(value));
        break;
    case 27:
        state.edgePen.lopnStyle = UINT(LineStyle(value));
        break;
    case 28:
        state.edgePen.lopnWidth.x = PenWidth(state, value);
        break;
    case 30:
        state.edgeVisible = value == 1;
        break;
    default:
        break;
    }
}

VRSCgmOutcome PlayElement(HDC dc, VRSCgmState& state, int elementClass, int id) {
    const Parameters parameters(state);
    switch (elementClass) {
    case 0: // delimiters
        if (id == 2)
            return CgmEndOfMetafile;
        if (id == 3) { // BEGIN PICTURE
            // Done before the reset, while clipActive still tells that a saved context is waiting
            // to be restored.
            if (state.clipActive)
                SetClip(dc, state, false);
            ResetCgmState(state);
        }
        return CgmContinue;
    case 1:
        return PlayDescriptor(state, id, parameters);
    case 2:
        PlayPictureDescriptor(dc, state, id, parameters);
        return CgmContinue;
    case 3:
        PlayControl(dc, state, id, parameters);
        return CgmContinue;
    case 4:
        PlayPrimitive(dc, state, id, parameters);
        return CgmContinue;
    case 5:
        PlayAttribute(state, id, parameters);
        return CgmContinue;
    default:
        return CgmContinue;
    }
}

} // namespace

VRSCgmOutcome PlayCgmElement(HDC dc, VRSCgmState& state) {
    uint16_t command = 0;
    if (!ReadWord(state, command))
        return CgmFileEnded;
    // Four bits of class, seven of id and five of length: 0x4028 is class 4, id 1 and 8 bytes, a
    // POLYLINE of two points.
    const int elementClass = command >> 12;
    const int id = command >> 5 & 0x7F;
    const int length = command & 0x1F;
    // Only a first element that is neither a delimiter nor of BEGIN
    // METAFILE's id shows a file of another encoding.
    if (state.firstElement) {
        state.firstElement = false;
        if (elementClass != 0 && id != 1)
            return CgmNotAcceptable;
    }
    // ReadPiece appends, so the length has to start from 0 for each element.
    state.parameterLength = 0;
    if (length == LongForm) {
        // CgmContinue counts as false here, so any other outcome ends the element before it is
        // played.
        if (VRSCgmOutcome outcome = ReadPartitions(state))
            return outcome;
    } else if (!ReadPiece(state, length)) {
        return CgmFileEnded;
    }
    return PlayElement(dc, state, elementClass, id);
}
