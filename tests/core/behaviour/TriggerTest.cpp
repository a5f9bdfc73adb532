/*
 * Checks which fired triggers a stored trigger accepts, how mouse codes are put together, and how
 * the event map turns a fired trigger into event indexes. The first part builds pairs of triggers
 * from small factories and compares them directly and through a clone. The second part writes a
 * map of trigger records followed by a list of indexes, reads it through the EventMapTest fixture
 * and queries it with FindMatch. Registration of the classes comes before reading, since the map
 * creates its triggers from stored class codes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/behaviour/VRSAutoStartTrigger.h"
#include "core/behaviour/VRSDropTrigger.h"
#include "core/behaviour/VRSEventMap.h"
#include "core/behaviour/VRSKeyboardTrigger.h"
#include "core/behaviour/VRSMouseTrigger.h"
#include "core/behaviour/VRSSynchronizationTrigger.h"
#include "foundation/KTAutoPtr.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestPublication.h"

namespace {

using Mouse = VRSMouseTrigger;
using Make = std::function<VRSTrigger*()>;

// Like the factories below, this returns a function that makes a new trigger on each call and
// leaves it to the caller to free. The code is captured by value because the parameter is gone by
// the time the function runs.
Make MouseCode(uint16_t code) {
    return [=] { return new VRSMouseTrigger(code); };
}
Make Key(uint16_t key) {
    return [=] { return new VRSKeyboardTrigger(key); };
}
// The first two parts of the object code are fixed, so two drops differ just by instance.
Make Drop(int32_t instance) {
    return [=] { return new VRSDropTrigger(VRSObjectCode(1, 2, instance)); };
}
// In the cases below notice 700 stands for the start of an object and 701 for its end.
Make Sync(uint32_t notice, int32_t instance) {
    return [=] { return new VRSSynchronizationTrigger(notice, VRSObjectCode(1, 2, instance)); };
}
Make AutoStart() {
    return [] { return new VRSAutoStartTrigger(); };
}

// Holds factories rather than triggers, so a case can be copied freely and owns no trigger.
struct MatchCase {
    const char* what;
    Make stored;
    Make fired;
    bool matches;
};

// Asked of the stored trigger with the fired one; a clone of the stored one
// answers the same.
void ExpectMatches(const MatchCase& c) {
    KTAutoPtr<VRSTrigger> stored(c.stored());
    KTAutoPtr<VRSTrigger> fired(c.fired());
    EXPECT_EQ(stored->Matches(*fired), c.matches) << c.what;
    KTAutoPtr<VRSTrigger> clone(stored->Clone());
    // Dereferencing gives the dynamic type, so a clone that came back as another kind of trigger
    // fails even if it happens to match.
    EXPECT_EQ(typeid(*clone), typeid(*stored)) << c.what;
    EXPECT_EQ(clone->Matches(*fired), c.matches) << c.what << " (clone)";
}

TEST(Trigger, EachKindMatchesByItsOwnRule) {
    // Mouse codes must be equal including their modifier bits, and triggers of different kinds
    // don't match even with the same number or object. Keys ignore case for A to Z alone: '[' and
    // '{' are 0x20 apart like 'A' and 'a' but lie outside the letters, as do '@' and '`'. The pair
    // 0x141 and 0x161 has the low bytes of 'A' and 'a', so it would match wrongly if the key were
    // cut to eight bits.
    const MatchCase cases[] = {
        {"click", MouseCode(Mouse::LeftUp), MouseCode(Mouse::LeftUp), true},
        {"click against a click with Ctrl", MouseCode(Mouse::LeftUp), MouseCode(0x12), false},
        {"click with Shift against a click", MouseCode(0x42), MouseCode(Mouse::LeftUp), false},
        {"click with Shift", MouseCode(0x42), MouseCode(0x42), true},
        {"press against release", MouseCode(Mouse::LeftDown), MouseCode(Mouse::LeftUp), false},
        {"enter with Ctrl and Alt", MouseCode(0x37), MouseCode(0x37), true},
        {"mouse code against the same key", MouseCode(65), Key(65), false},
        {"key A against a", Key(65), Key(97), true},
        {"key a against A", Key(97), Key(65), true},
        {"key z against Z", Key('z'), Key('Z'), true},
        {"key A against B", Key(65), Key(66), false},
        {"key [ against {", Key('['), Key('{'), false},
        {"key @ against `", Key('@'), Key('`'), false},
        {"key 0xC9 against 0xE9", Key(0xC9), Key(0xE9), false},
        {"key 0x141 against 0x161", Key(0x141), Key(0x161), false},
        {"key 13", Key(13), Key(13), true},
        {"drop of the same object", Drop(5), Drop(5), true},
        {"drop of another object", Drop(5), Drop(6), false},
        {"drop against the object's end", Drop(5), Sync(701, 5), false},
        {"end of X", Sync(701, 5), Sync(701, 5), true},
        {"end of X against start of X", Sync(701, 5), Sync(700, 5), false},
        {"end of X against end of Y", Sync(701, 5), Sync(701, 6), false},
        {"start of X", Sync(700, 5), Sync(700, 5), true},
        {"automatic start", AutoStart(), AutoStart(), true},
        {"automatic start against a click", AutoStart(), MouseCode(Mouse::LeftUp), false},
        {"click against automatic start", MouseCode(0), AutoStart(), false},
    };
    for (const MatchCase& c : cases)
        ExpectMatches(c);
}

// The gesture fills the low four bits and the modifiers the next ones: LeftDoubleClick is 3, and
// Ctrl with Shift is 5, which gives 0x53. Input bits above the lowest three are ignored, so
// 0xFFFFFFF8 leaves Leave at plain 0x08.
TEST(Trigger, MouseCodesCarryTheInputModifiersFourBitsHigher) {
    const struct {
        Mouse::Gesture gesture;
        uint32_t inputModifiers; // 1 Ctrl, 2 Alt, 4 Shift
        uint16_t code;
    } cases[] = {
        {Mouse::LeftUp, 0, 0x02},          {Mouse::LeftUp, 1, 0x12},        {Mouse::LeftUp, 2, 0x22},
        {Mouse::RightDown, 4, 0x44},       {Mouse::Enter, 7, 0x77},         {Mouse::Leave, 0xFFFFFFF8, 0x08},
        {Mouse::LeftDoubleClick, 5, 0x53}, {Mouse::RightDoubleClick, 3, 0x36},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mouse::MakeCode(c.gesture, c.inputModifiers), c.code) << c.gesture << " " << c.inputModifiers;
}

// ---- The event map's records

// One stored trigger of the map's sub-record; `write` fills its folder.
struct StoredTrigger {
    uint16_t classIndex;
    // May be empty; the record is then stored without data.
    std::function<void(RecordWriter&)> write;
};

// The indexes are the map's own data and belong to the trigger records by position. The two lists
// may differ in length, which the tests use to leave an index out.
std::vector<uint8_t> BuildMap(const std::vector<StoredTrigger>& triggers, const std::vector<int16_t>& indexes) {
    PublicationWriter pub;
    FolderWriter& map = pub.Slot(0).Keyless();
    for (const StoredTrigger& trigger : triggers) {
        FolderWriter& record = map.Record(3, trigger.classIndex);
        // Calling an empty std::function would throw, so the check is needed for records without
        // data.
        if (trigger.write)
            trigger.write(record.Data());
    }
    RecordWriter& data = map.Data();
    for (int16_t index : indexes)
        data.I16(index);
    return pub.Build();
}

class EventMapTest : public testing::Test {
protected:
    // Runs before each test of the fixture, ahead of the first Read.
    void SetUp() override { RegisterPlayerClasses(); }

    // Reads the map from its sub-record; answers the triggers skipped.
    int32_t Read(const std::vector<StoredTrigger>& triggers, const std::vector<int16_t>& indexes) {
        file = std::make_unique<TestPublication>(BuildMap(triggers, indexes));
        file->Open(SlotKey(0));
        return map.Read(file->File());
    }

    // The event indexes FindMatch gives for n = 0, 1, ... up to the first -1.
    std::vector<int16_t> Matches(const VRSTrigger& trigger) const {
        std::vector<int16_t> found;
        // The limit ends the loop even if FindMatch never answers -1.
        for (int32_t n = 0; n < 100; ++n) {
            const int16_t index = map.FindMatch(trigger, n);
            // Just -1 marks the end; another negative index, such as -2, is collected like the
            // rest.
            if (index == -1)
                break;
            found.push_back(index);
        }
        return found;
    }

    std::unique_ptr<TestPublication> file;
    VRSEventMap map;
};

using Indexes = std::vector<int16_t>;

TEST_F(EventMapTest, EveryKindOfStoredTriggerIsReadWithItsIndex) {
    // Eight records are stored and five entries remain: the unknown class 99 is dropped without
    // being counted, and the two that fail to read make up the result of 2. Dropped records still
    // use up their index, so the drop trigger after class 99 keeps index 3 rather than moving up
    // to 2.
    const int32_t skipped = Read(
        {
            {14, [](RecordWriter& r) { r.U16(0x42); }},
            {15, [](RecordWriter& r) { r.U16('A'); }},
            {99, [](RecordWriter& r) { r.U16(1); }}, // no such class: dropped, its index passed over
            {16, [](RecordWriter& r) { r.Code(1, 2, 7); }},
            {14, nullptr}, // no data: fails to read, dropped and counted
            {17, [](RecordWriter& r) { r.U32(701).Code(1, 2, 8); }},
            {17, [](RecordWriter& r) { r.U32(700); }}, // without its object: dropped and counted
            {22, nullptr},
        },
        {0, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(skipped, 2);
    EXPECT_EQ(map.GetCount(), 5);

    const struct {
        const char* what;
        Make fired;
        Indexes events;
    } cases[] = {
        {"click with Shift", MouseCode(0x42), {0}},
        {"key a", Key('a'), {1}},
        {"drop of 7", Drop(7), {3}},
        {"end of 8", Sync(701, 8), {5}},
        {"start of 8", Sync(700, 8), {}},
        {"automatic start", AutoStart(), {7}},
        {"plain click", MouseCode(2), {}},
    };
    // The start of 8 finds nothing because its record was dropped for lack of an object, and the
    // plain click finds nothing because the stored click carries Shift.
    for (const auto& c : cases) {
        KTAutoPtr<VRSTrigger> fired(c.fired());
        EXPECT_EQ(Matches(*fired), c.events) << c.what;
    }
}

TEST_F(EventMapTest, EveryMatchingEntryThatNamesAnEventIsFoundInMapOrder) {
    const auto click = [](RecordWriter& r) { r.U16(Mouse::LeftUp); };
    const auto press = [](RecordWriter& r) { r.U16(Mouse::LeftDown); };
    // Seven triggers meet six indexes. The clicks get 3, -1, 1, 3, -2 and a missing one, and the
    // press gets 0. Passing over the -1 entries leaves 3, 1, 3, -2 for the click; the repeated 3
    // is kept.
    Read({{14, click}, {14, press}, {14, click}, {14, click}, {14, click}, {14, click}, {14, click}},
         {3, 0, -1, 1, 3, -2});
    // The stored -1 names no event and ends nothing; the index of the last
    // entry is missing (-1); -2 names no event but is handed on.
    EXPECT_EQ(Matches(VRSMouseTrigger(Mouse::LeftUp)), (Indexes{3, 1, 3, -2}));
    // Index 0 is an ordinary event, not a sign of nothing found.
    EXPECT_EQ(Matches(VRSMouseTrigger(Mouse::LeftDown)), Indexes{0});
    // n counts from 0 among the matches that name an event. The click has four, so 4 is the first
    // number past the end.
    EXPECT_EQ(map.FindMatch(VRSMouseTrigger(Mouse::LeftUp), 4), -1);
    EXPECT_EQ(map.FindMatch(VRSMouseTrigger(Mouse::LeftUp), 1000), -1);
    EXPECT_EQ(map.FindMatch(VRSMouseTrigger(0x12), 0), -1);
}

TEST_F(EventMapTest, ACopyHasItsOwnTriggersWithTheSameIndexes) {
    Read({{15, [](RecordWriter& r) { r.U16('q'); }}, {22, nullptr}}, {4, 2});
    VRSEventMap copy;
    copy.CopyFrom(map);
    // Copying from an empty map clears the target, so CopyFrom replaces the entries instead of
    // adding to them.
    map.CopyFrom(VRSEventMap()); // the original goes; the copy keeps its own
    EXPECT_EQ(map.GetCount(), 0);
    ASSERT_EQ(copy.GetCount(), 2);
    // The stored key is 'q', so this lookup also needs the copied trigger to go on matching
    // without regard to case.
    EXPECT_EQ(copy.FindMatch(VRSKeyboardTrigger('Q'), 0), 4);
    EXPECT_EQ(copy.FindMatch(VRSAutoStartTrigger(), 0), 2);
}

} // namespace
