#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "objects/graphical/VRSGraphicalObject.h"
#include "tests/support/GraphicalRecordWriter.h"

namespace {

using Record = VRSGraphicalObject::VRSGraphicalObjectProperties;

// Every field away from both of its defaults.
GraphicalFields Stored() {
    GraphicalFields f;
    f.textPartSwitch = 1;
    f.left = 3, f.top = 4, f.right = 50, f.bottom = 60;
    f.horizontalMode = 0;
    f.verticalMode = 2;
    f.opacity = 100;
    f.surfaceValue1 = 7, f.surfaceValue2 = 9;
    f.surfaceSwitch = 1;
    f.showAnimation = {1, 5, 11};
    f.hideAnimation = {1, 5, 12};
    f.pageShownAnimation = {1, 5, 13};
    f.visibleAtStart = 0;
    f.autoShowDelay = 500;
    f.shadowX = 4, f.shadowY = -3;
    f.shadowColour = 0x123456;
    f.shadowOpacity = 64;
    f.draggable = 1;
    f.returnTime = 250;
    f.acceptsDrops = 1;
    f.imageCode = {4, 1, 21};
    f.acceptedObjects = {{1, 2, 3}, {1, 2, 4}};
    f.allowedTargets = {{1, 2, 5}};
    f.sourceLeft = 1, f.sourceTop = 2, f.sourceRight = 30, f.sourceBottom = 40;
    f.layout = 2;
    f.transparency = 1;
    f.colourKey = 0x00FF00;
    f.keepAspect = 0;
    f.autoHideDelay = 3000;
    f.blockingTransitions = 1;
    return f;
}

// One value of the record: as stored, when the record ends before it, and
// as made (left so when the read stopped earlier).
struct FieldCheck {
    int field;
    const char* name;
    std::function<int64_t(const Record&)> get;
    int64_t stored, missing, made;
};

const FieldCheck Checks[] = {
    {1, "text-part switch", [](const Record& r) { return r.textPartSwitch; }, 1, 0, 0},
    {5, "design rect left", [](const Record& r) { return r.designRect.left; }, 3, 0, 0},
    {5, "design rect bottom", [](const Record& r) { return r.designRect.bottom; }, 60, 0, -1},
    {6, "horizontal mode", [](const Record& r) { return r.horizontalMode; }, 0, 1, 1},
    {7, "vertical mode", [](const Record& r) { return r.verticalMode; }, 2, 1, 1},
    {8, "opacity", [](const Record& r) { return r.opacity; }, 100, 256, 256},
    {9, "surface value 2", [](const Record& r) { return r.surfaceValues[1]; }, 9, 0, 0},
    {10, "surface switch", [](const Record& r) { return r.surfaceSwitch; }, 1, 0, 0},
    {11, "show animation", [](const Record& r) { return r.showAnimation.instance; }, 11, 0, 0},
    {12, "hide animation", [](const Record& r) { return r.hideAnimation.instance; }, 12, 0, 0},
    {13, "page-shown animation", [](const Record& r) { return r.pageShownAnimation.instance; }, 13, 0, 0},
    {14, "visible at start", [](const Record& r) { return r.visibleAtStart; }, 0, 1, 1},
    {15, "auto-show delay", [](const Record& r) { return r.autoShowDelay; }, 500, -1, -1},
    {16, "shadow y", [](const Record& r) { return r.shadowY; }, -3, 0, 0},
    {17, "shadow colour", [](const Record& r) { return r.shadowColour; }, 0x123456, 0, 0},
    {18, "shadow opacity", [](const Record& r) { return r.shadowOpacity; }, 64, 256, 256},
    {19, "draggable", [](const Record& r) { return r.draggable; }, 1, 0, 0},
    {20, "return time", [](const Record& r) { return r.returnTime; }, 250, 1000, 1000},
    {21, "accepts drops", [](const Record& r) { return r.acceptsDrops; }, 1, 0, 0},
    {22, "image code", [](const Record& r) { return r.imageCode.category; }, 4, 0, 0},
    {23, "accepted objects", [](const Record& r) { return int64_t(r.acceptedObjects.size()); }, 2, 0, 0},
    {24, "allowed targets", [](const Record& r) { return int64_t(r.allowedTargets.size()); }, 1, 0, 0},
    {25, "image layout", [](const Record& r) { return r.imageParameters.layout; }, 2, 1, 1},
    {25, "image colour key", [](const Record& r) { return r.imageParameters.colourKey; }, 0x00FF00, 0xFF00FF,
     0xFF00FF},
    {25, "image keep aspect", [](const Record& r) { return r.imageParameters.keepAspect; }, 0, 1, 1},
    {26, "auto-hide delay", [](const Record& r) { return r.autoHideDelay; }, 3000, -1, -1},
    {27, "blocking transitions", [](const Record& r) { return r.blockingTransitions; }, 1, 0, 1},
};

// The required field at which a record that ends after `stored` fields
// stops being read; none when it loads.
std::optional<int> RaisingField(int stored) {
    if (stored < 6)
        return 6;
    if (stored < 7)
        return 7;
    if (stored < 25)
        return 25;
    return std::nullopt;
}

} // namespace

// The record cut after each of its fields: the fields before the cut are
// kept, the guarded ones after it take their missing-field defaults, and a
// cut before a required field (the two modes, the image layout) stops the
// read with the file's failure, the rest left as made.
TEST(GraphicalRecord, CutAfterEachFieldKeepsWhatWasStored) {
    for (int stored = 0; stored <= 27; ++stored) {
        SCOPED_TRACE(testing::Message() << "record ends after field " << stored);
        GraphicalFields fields = Stored();
        fields.storedFields = stored;
        Record record;
        const std::optional<int> raising = RaisingField(stored);
        EXPECT_EQ(ReadGraphicalRecord(fields, record), !raising);
        for (const FieldCheck& check : Checks) {
            const int64_t expected = check.field <= stored              ? check.stored
                                     : raising && check.field >= *raising ? check.made
                                                                          : check.missing;
            EXPECT_EQ(check.get(record), expected) << check.name;
        }
    }
}

// Fields of two values, and the image parameters, cut between their parts.
TEST(GraphicalRecord, CutInsideAFieldOfSeveralValues) {
    struct Case {
        const char* name;
        int storedFields;
        int cutInside;
        bool loads;
        std::function<void(const Record&)> check;
    };
    const Case cases[] = {
        {"the rect after its left value", 1, 4, false,
         [](const Record& r) { EXPECT_EQ(r.designRect, VRSRect(3, 0, 0, 0)); }},
        {"surface values after the first", 8, 4, false,
         [](const Record& r) {
             EXPECT_EQ(r.surfaceValues[0], 7u);
             EXPECT_EQ(r.surfaceValues[1], 0u);
         }},
        {"shadow offset after x", 15, 4, false,
         [](const Record& r) {
             EXPECT_EQ(r.shadowX, 4);
             EXPECT_EQ(r.shadowY, 0);
         }},
        {"image parameters after the source rect", 24, 16, false,
         [](const Record& r) { EXPECT_EQ(r.imageParameters.sourceRect, VRSRect(1, 2, 30, 40)); }},
        {"image parameters before the colour key", 24, 18, false,
         [](const Record& r) { EXPECT_EQ(r.imageParameters.colourKey, COLORREF(0xFF00FF)); }},
        {"image parameters before keep aspect", 24, 22, false,
         [](const Record& r) { EXPECT_EQ(r.imageParameters.colourKey, COLORREF(0x00FF00)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicalFields fields = Stored();
        fields.storedFields = c.storedFields;
        fields.cutInside = c.cutInside;
        Record record;
        EXPECT_EQ(ReadGraphicalRecord(fields, record), c.loads);
        c.check(record);
    }
}

// Field 20 is stored only for draggable objects; the byte after field 19 of
// any other object is field 21. Field 25 holds the colour key or the
// palette index only for the transparency that uses it.
TEST(GraphicalRecord, FieldsStoredOnlyWhereTheyApply) {
    GraphicalFields fields = Stored();
    fields.draggable = 0;
    fields.transparency = 2;
    fields.paletteIndex = 17;
    Record record;
    ASSERT_TRUE(ReadGraphicalRecord(fields, record));
    EXPECT_FALSE(record.draggable);
    EXPECT_EQ(record.returnTime, 1000);
    EXPECT_TRUE(record.acceptsDrops);
    EXPECT_EQ(record.imageCode, VRSObjectCode(4, 1, 21));
    EXPECT_EQ(record.imageParameters.paletteIndex, 17);
    EXPECT_EQ(record.imageParameters.colourKey, COLORREF(0xFF00FF));
    EXPECT_FALSE(record.imageParameters.keepAspect);
    EXPECT_EQ(record.autoHideDelay, 3000);
}

// An opacity beyond the whole would blend with weights past 256.
TEST(GraphicalRecord, OpacitiesAboveTheWholeCountAsTheWhole) {
    const struct {
        uint16_t stored;
        uint16_t read;
    } cases[] = {{0, 0}, {255, 255}, {256, 256}, {257, 256}, {0xFFFF, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored);
        GraphicalFields fields = Stored();
        fields.opacity = c.stored;
        fields.shadowOpacity = c.stored;
        Record record;
        ASSERT_TRUE(ReadGraphicalRecord(fields, record));
        EXPECT_EQ(record.opacity, c.read);
        EXPECT_EQ(record.shadowOpacity, c.read);
    }
}

// Shadow offsets and design coordinates beyond the limit are held at it, so
// that sums of them, with each other and with sizes on the page, stay
// within 32 bits.
TEST(GraphicalRecord, OffsetsAndCoordinatesAreHeldWithinTheLimit) {
    constexpr int32_t Limit = Record::CoordinateLimit;
    const struct {
        int32_t stored;
        int32_t read;
    } cases[] = {{0, 0},          {-7, -7},          {Limit, Limit},   {-Limit, -Limit},
                 {Limit + 1, Limit}, {INT32_MAX, Limit}, {INT32_MIN, -Limit}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored);
        GraphicalFields fields = Stored();
        fields.shadowX = fields.shadowY = c.stored;
        fields.left = fields.top = fields.right = fields.bottom = c.stored;
        Record record;
        ASSERT_TRUE(ReadGraphicalRecord(fields, record));
        EXPECT_EQ(record.shadowX, c.read);
        EXPECT_EQ(record.shadowY, c.read);
        EXPECT_EQ(record.designRect, VRSRect(c.read, c.read, c.read, c.read));
    }
}

// A list count of 0 holds no list; a negative count, or one that the record
// cannot hold, is damage: the record is refused before anything is sized by it.
TEST(GraphicalRecord, ListCounts) {
    const struct {
        const char* name;
        std::optional<int16_t> acceptedCount, allowedCount;
        bool loads;
        size_t accepted, allowed;
    } cases[] = {
        {"as stored", {}, {}, true, 2, 1},
        {"zero counts store no codes", 0, 0, true, 0, 0},
        {"negative accepted count", -2, {}, false, 0, 0},
        {"negative allowed count", {}, -32768, false, 2, 0},
        {"count beyond the record", 32767, {}, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicalFields fields = Stored();
        fields.acceptedCount = c.acceptedCount;
        fields.allowedCount = c.allowedCount;
        if (c.acceptedCount == 0) {
            fields.acceptedObjects.clear();
            fields.allowedTargets.clear();
        }
        Record record;
        EXPECT_EQ(ReadGraphicalRecord(fields, record), c.loads);
        EXPECT_EQ(record.acceptedObjects.size(), c.accepted);
        EXPECT_EQ(record.allowedTargets.size(), c.allowed);
    }
}

TEST(GraphicalRecord, CopyFromCarriesEveryField) {
    Record read;
    ASSERT_TRUE(ReadGraphicalRecord(Stored(), read));
    Record copy;
    copy.CopyFrom(read);
    for (const FieldCheck& check : Checks)
        EXPECT_EQ(check.get(copy), check.stored) << check.name;
    EXPECT_EQ(copy.acceptedObjects[1], VRSObjectCode(1, 2, 4));
    EXPECT_EQ(copy.imageParameters.sourceRect, VRSRect(1, 2, 30, 40));
}
