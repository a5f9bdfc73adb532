#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/behaviour/VRSActionList.h"
#include "core/behaviour/VRSEvent.h"
#include "core/behaviour/VRSEventCondition.h"
#include "core/state/VRSVariable.h"
#include "core/state/VRSVariableList.h"
#include "foundation/KTAutoPtr.h"
#include "foundation/VRSFileException.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestPublication.h"

namespace {

using Condition = VRSEventCondition;

constexpr uint32_t Negated = Condition::Negate;
constexpr uint32_t Expression = Condition::ExpressionMode;
constexpr uint32_t OneByteFlagsVersion = 0x04000002;
constexpr uint32_t TwoByteFlagsVersion = 0x04000003;

std::string Std(const KTString& text) { return std::string(text.CStr(), size_t(text.GetLength())); }

std::string Repeated(char c, size_t count) { return std::string(count, c); }

// Conditions see the variables of the running player.
class ConditionTest : public testing::Test {
protected:
    VRSVariableList& Variables() { return *player.GetVariables(); }

    // A plain-mode condition on a variable of its own: one holding `value`,
    // or one never set when `value` is null.
    bool EvaluatePlain(const char* value, uint32_t flags, const std::string& right) {
        const std::string name = "v" + std::to_string(++made);
        if (value)
            Variables().FindOrCreate(name.c_str()).SetString(value);
        Condition condition(flags, name.c_str(), KTString(right.data(), int32_t(right.size())));
        return condition.Evaluate();
    }

    TestClock clock{1000};
    TestPlayer player;
    int made = 0;
};

TEST_F(ConditionTest, PlainModeAppliesEachOperatorToTheValueAndTheRightText) {
    const struct {
        const char* value; // null: a variable never set
        uint32_t flags;
        const char* right;
        bool expected;
    } cases[] = {
        {"x", Condition::AlwaysTrue, "y", true},
        {"x", Condition::AlwaysTrue | Negated, "y", false},
        {"x", Condition::AlwaysFalse, "x", false},
        {"x", Condition::AlwaysFalse | Negated, "x", true},
        // Both start with a digit: numbers formed by the leading digits.
        {"10", Condition::Equal, "010", true},
        {"10abc", Condition::Equal, "10xyz", true},
        {"0", Condition::Equal, "000", true},
        {"9", Condition::Less, "10", true}, // as texts "9" would be the greater
        {"9a", Condition::Greater, "10", false},
        {"10", Condition::GreaterOrEqual, "10", true},
        {"11", Condition::LessOrEqual, "10", false},
        // A sign or a blank in front: texts.
        {"10", Condition::Equal, "+10", false},
        {"10", Condition::Different, "+10", true},
        {"-5", Condition::Less, "3", true}, // '-' before '3'
        {"5", Condition::Greater, "-9", true},
        {" 5", Condition::Equal, "5", false},
        // Texts: bytes unsigned, A to Z counted as a to z, a prefix first.
        {"abc", Condition::Equal, "ABC", true},
        {"abc", Condition::LessOrEqual, "ABC", true},
        {"abc", Condition::GreaterOrEqual, "ABC", true},
        {"abc", Condition::Less, "abd", true},
        {"b", Condition::Greater, "A", true},
        {"B", Condition::Less, "a", false},
        {"ab", Condition::Less, "abc", true},
        {"[", Condition::Less, "A", true}, // 'A' counts as 'a', after '['
        {"\xe9", Condition::Greater, "z", true},
        {"\xe9", Condition::Equal, "\xc9", false}, // no folding beyond A to Z
        {"\xe9", Condition::Equal, "\xe9", true},
        // Containment, ignoring case.
        {"Hello World", Condition::Contains, "WORLD", true},
        {"Hello World", Condition::Contains, "word", false},
        {"abc", Condition::Contains, "abcd", false},
        {"hello", Condition::Contains, "", true},
        {"", Condition::Contains, "", true},
        {"", Condition::Contains, "a", false},
        {"abc", Condition::Contains | Negated, "x", true},
        // Operators beyond 8 are false, negated true.
        {"x", 9, "x", false},
        {"x", 9 | Negated, "x", true},
        {"x", 255, "y", false},
        {"a", Condition::Equal | Negated, "A", false},
        // A variable never set is the empty text.
        {nullptr, Condition::Equal, "", true},
        {nullptr, Condition::Different, "", false},
        {nullptr, Condition::Less, "0", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EvaluatePlain(c.value, c.flags, c.right), c.expected)
            << '"' << (c.value ? c.value : "(unset)") << "\" op 0x" << std::hex << c.flags << " \"" << c.right << '"';
    }
}

TEST_F(ConditionTest, NumbersCompareByMagnitudeWhateverTheirLength) {
    const std::string fiveHundredDigits = "1" + Repeated('0', 499);
    const struct {
        std::string value;
        uint32_t op;
        std::string right;
        bool expected;
    } cases[] = {
        {"2147483648", Condition::Greater, "2147483647", true},
        {"4294967296", Condition::Greater, "0", true},
        {"4294967296", Condition::Equal, "0", false},
        {"18446744073709551616", Condition::Greater, "18446744073709551615", true},
        {"99999999999999999999", Condition::Less, "100000000000000000000", true},
        {"000000000000000000000000000042", Condition::Equal, "42", true},
        {fiveHundredDigits, Condition::Greater, Repeated('9', 499), true},
        {fiveHundredDigits, Condition::Less, Repeated('0', 499) + "2" + Repeated('0', 499), false},
        {Repeated('9', 499) + "8", Condition::Less, Repeated('9', 500), true},
        // Digits past the 500th do not count.
        {fiveHundredDigits + "1", Condition::Equal, fiveHundredDigits + "2", true},
        {fiveHundredDigits + "99", Condition::Equal, fiveHundredDigits, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EvaluatePlain(c.value.c_str(), c.op, c.right), c.expected)
            << c.value.size() << " digits op " << c.op << " " << c.right.size() << " digits";
}

TEST_F(ConditionTest, OnlyTheFirst500CharactersOfEitherTextCount) {
    const struct {
        std::string value;
        uint32_t op;
        std::string right;
        bool expected;
    } cases[] = {
        {Repeated('a', 500) + "b", Condition::Equal, Repeated('a', 500) + "c", true},
        {Repeated('a', 499) + "b", Condition::Equal, Repeated('a', 499) + "c", false},
        {Repeated('a', 500), Condition::Equal, Repeated('A', 500) + "zzz", true},
        {Repeated('x', 494) + "needle", Condition::Contains, "NEEDLE", true},
        {Repeated('x', 495) + "needle", Condition::Contains, "needle", false},
        {Repeated('x', 600), Condition::Contains, Repeated('x', 500) + "y", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EvaluatePlain(c.value.c_str(), c.op, c.right), c.expected)
            << c.value.size() << " characters op " << c.op << " " << c.right.size() << " characters";
}

TEST_F(ConditionTest, EvaluatingMakesAnUnknownVariableButChangesNoValue) {
    Variables().FindOrCreate("kept").SetString("5");
    Condition unknown(Condition::Equal, "fresh", "");
    EXPECT_TRUE(unknown.Evaluate());
    ASSERT_NE(Variables().Find("FRESH"), nullptr);
    EXPECT_EQ(Std(Variables().Find("FRESH")->GetString()), "");

    Condition kept(Condition::Contains, "KEPT", "5");
    EXPECT_TRUE(kept.Evaluate());
    EXPECT_EQ(Std(Variables().Find("kept")->GetString()), "5");
    EXPECT_EQ(Variables().GetCount(), 2);
}

TEST_F(ConditionTest, ExpressionModeIsNeverNegated) {
    Variables().FindOrCreate("score").SetString("5");
    const struct {
        uint32_t flags;
        const char* expression;
        bool expected;
    } cases[] = {
        {Expression, "1 < 2", true},
        {Expression | Negated, "1 < 2", true},
        {Expression, "1 > 2", false},
        {Expression | Negated, "1 > 2", false},
        {Expression | Condition::AlwaysFalse, "score >= 5", true}, // the operator plays no part
        {Expression, "SCORE = 6", false},
        {Expression, "", false},
        {Expression | Negated, "", false},
        {Expression, "1 +", false}, // a syntax error
        {Expression | Negated, "1 +", false},
    };
    for (const auto& c : cases) {
        Condition condition(c.flags, c.expression, "ignored");
        EXPECT_EQ(condition.Evaluate(), c.expected) << std::hex << c.flags << " \"" << c.expression << '"';
    }
    EXPECT_EQ(Std(Variables().Find("score")->GetString()), "5");
}

TEST_F(ConditionTest, ACloneKeepsTheFlagsAndTexts) {
    Variables().FindOrCreate("answer").SetString("Paris");
    Condition original(Condition::Equal | Negated, "answer", "paris");
    KTAutoPtr<VRSEventCondition> clone(original.Clone());
    EXPECT_EQ(clone->GetFlags(), original.GetFlags());
    EXPECT_EQ(Std(clone->GetLeftText()), "answer");
    EXPECT_EQ(Std(clone->GetRightText()), "paris");
    EXPECT_FALSE(clone->Evaluate());
}

// ---- Records

// Slot 0 holds one event whose child records are written by `write`.
template <class Write>
TestPublication WriteEvent(uint32_t version, Write&& write) {
    PublicationWriter pub(version);
    FolderWriter& event = pub.Slot(0).Record(3, 0);
    write(event);
    return TestPublication(pub);
}

VRSEvent ReadEvent(TestPublication& file) {
    RegisterPlayerClasses();
    file.Open(SlotKey(0));
    VRSEvent event;
    event.Read(file.File());
    return event;
}

void WriteAction(FolderWriter& event, int32_t actionCode) {
    event.Record(3, 1).Data().Code(1, 2, 5).I32(actionCode).Code(0, 0, 0).Code(0, 0, 0);
}

TEST(ConditionRecord, TheFlagsTakeOneByteUpToVersion0x04000002AndTwoAfter) {
    const struct {
        uint32_t version;
        std::vector<uint8_t> storedFlags;
        uint32_t flags;
    } cases[] = {
        {0x00040000, {0x03}, 0x003},
        {OneByteFlagsVersion, {0x08}, 0x008},
        {TwoByteFlagsVersion, {0x02, 0x01}, 0x102},
        {TwoByteFlagsVersion, {0x00, 0x03}, 0x300},
        {0x05000000, {0xFF, 0xFF}, 0xFFFF},
    };
    for (const auto& c : cases) {
        TestPublication file = WriteEvent(c.version, [&](FolderWriter& event) {
            event.Record(3, 23).Data().Bytes(c.storedFlags.data(), c.storedFlags.size()).String("name").String("10");
        });
        VRSEvent event = ReadEvent(file);
        const VRSEventCondition* condition = event.GetCondition();
        ASSERT_NE(condition, nullptr) << std::hex << c.version;
        EXPECT_EQ(condition->GetFlags(), c.flags) << std::hex << c.version;
        EXPECT_EQ(Std(condition->GetLeftText()), "name") << std::hex << c.version;
        EXPECT_EQ(Std(condition->GetRightText()), "10") << std::hex << c.version;
    }
}

TEST(ConditionRecord, ARecordWithoutItsTextsFailsToRead) {
    for (int texts : {0, 1}) {
        PublicationWriter pub(TwoByteFlagsVersion);
        RecordWriter& record = pub.Slot(0).Record(3, 23).Data().U16(2);
        if (texts == 1)
            record.String("name");
        TestPublication file(pub);
        file.Open(SlotKey(0));
        VRSEventCondition condition;
        EXPECT_THROW(condition.Read(file.File()), VRSFileNonFatalException) << texts << " texts";
    }
}

TEST(ConditionRecord, TheEventKeepsTheFirstConditionThatReads) {
    TestPublication file = WriteEvent(TwoByteFlagsVersion, [](FolderWriter& event) {
        event.Record(3, 23).Data().U16(Condition::Equal);                         // no texts: dropped
        WriteAction(event, 12);
        event.Record(3, 23).Data().U16(Condition::Contains).String("a").String("first");
        event.Record(3, 23).Data().U16(Condition::Equal).String("b").String("second");
        event.Data().U32(40);
    });
    VRSEvent event = ReadEvent(file);
    ASSERT_NE(event.GetCondition(), nullptr);
    EXPECT_EQ(event.GetCondition()->GetFlags(), uint32_t(Condition::Contains));
    EXPECT_EQ(Std(event.GetCondition()->GetRightText()), "first");
    ASSERT_EQ(event.GetActionList()->GetCount(), 1);
    EXPECT_EQ(event.GetActionList()->GetAt(0)->delay, 40u);
}

// Every action of a firing carries its own clone of the condition and passes
// or fails it at its own due time.
TEST_F(ConditionTest, EachPostedActionTestsTheConditionWhenItFallsDue) {
    TestPublication file = WriteEvent(TwoByteFlagsVersion, [](FolderWriter& event) {
        WriteAction(event, 12);
        WriteAction(event, 13);
        event.Record(3, 23).Data().U16(Condition::Equal).String("go").String("YES");
        event.Data().U32(0).U32(300);
    });
    VRSEvent event = ReadEvent(file);
    TestReceiver receiver(VRSObjectCode(1, 2, 5), VRSObjectCode(0, 0, 0), VRSObjectCode(0, 0, 0));
    VRSVariable& go = Variables().FindOrCreate("go");

    go.SetString("yes");
    event.Fire();
    player.OnTimerTick(1000);
    EXPECT_EQ(receiver.received, std::vector<int32_t>{12});
    go.SetString("no");
    player.OnTimerTick(1300);
    EXPECT_EQ(receiver.received, std::vector<int32_t>{12}); // the second failed at its own time

    event.Fire();
    go.SetString("yes");
    player.OnTimerTick(1300);
    EXPECT_EQ(receiver.received, (std::vector<int32_t>{12, 12, 13}));
    ASSERT_NE(event.GetCondition(), nullptr); // the event keeps its own
}

} // namespace

// Events nested in events, as only a damaged file holds them, are read no
// deeper than readers nest: the file is taken for damaged, and the stack holds.
TEST(EventRecord, EventsNestedWithoutEndAreADamagedFile) {
    TestPublication file = WriteEvent(0x00040000, [](FolderWriter& event) {
        FolderWriter* inner = &event;
        for (int depth = 0; depth < 5000; ++depth)
            inner = &inner->Record(3, 0);
        WriteAction(*inner, 7);
    });
    EXPECT_THROW(ReadEvent(file), VRSFileCorruptFileException);
}
