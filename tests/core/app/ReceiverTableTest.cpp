/*
 * Pins down a hash table of pointers to receivers, looked up by three codes together: the
 * object's, its view's and its page's. The codes pick a starting slot, and a receiver that finds
 * it taken goes into a later one, so the tests follow insertion, lookup, removal and growth by the
 * slot numbers that Remove answers. Where a test makes its own table it inserts by hand; the last
 * one uses a player's table, which receivers enter by Register and leave on destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/app/VRSActionReceiver.h"
#include "core/app/VRSReceiverTable.h"
#include "tests/support/TestPlayer.h"

namespace {

// A receiver that answers the codes it is given; not entered anywhere by itself.
class Receiver : public VRSActionReceiver {
public:
    Receiver(const VRSObjectCode& code, const VRSObjectCode& viewCode, const VRSObjectCode& pageCode)
        : VRSActionReceiver(code.GetClassCode(), code.instance), viewCode(viewCode), pageCode(pageCode) {}
    VRSObjectCode GetViewCode() const override { return viewCode; }
    VRSObjectCode GetPageCode() const override { return pageCode; }
    // Public and changeable, so that a test can alter the codes while the receiver is in a table.
    VRSObjectCode viewCode;
    VRSObjectCode pageCode;
};

const VRSObjectCode mainView(0, 3, 1);
const VRSObjectCode chapterView(0, 3, 2);
const VRSObjectCode page7(0, 4, 7);

// 8, 9 and 10 all have a divisor, so 8 gives 11, while 13 has none and is its own answer. 4 is
// rejected only because its half, 2, is tried too. 514 and 1042 are twice the primes 257 and 521.
TEST(ReceiverTableTest, NextPrimeIsTheSmallestNumberWithoutDivisorUpToItsHalf) {
    const struct {
        int32_t n, expected;
    } cases[] = {{4, 5}, {8, 11}, {13, 13}, {256, 257}, {514, 521}, {1042, 1049}, {2098, 2099}};
    for (const auto& c : cases)
        EXPECT_EQ(VRSReceiverTable::NextPrime(c.n), c.expected) << "NextPrime(" << c.n << ")";
}

TEST(ReceiverTableTest, HashOfTheThreeCodesPicksTheStartingSlot) {
    VRSReceiverTable table;
    EXPECT_EQ(table.GetSize(), 257);
    EXPECT_EQ(table.SlotOf(VRSObjectCode(1, 2, 5), mainView, page7), 21);

    Receiver receiver(VRSObjectCode(1, 2, 5), mainView, page7);
    // Insert uses the slot that SlotOf computes as long as it is free, and Remove answers the slot
    // it emptied. Later tests rely on 21 for these codes and 22 for the slot after it.
    table.Insert(&receiver);
    EXPECT_EQ(table.Remove(&receiver), 21);
    EXPECT_EQ(table.GetCount(), 0);
}

TEST(ReceiverTableTest, OneObjectShownInTwoViewsIsFoundByItsViewCode) {
    VRSReceiverTable table;
    Receiver inMain(VRSObjectCode(1, 2, 5), mainView, page7);
    Receiver inChapter(VRSObjectCode(1, 2, 5), chapterView, page7);
    table.Insert(&inMain);
    table.Insert(&inChapter);

    EXPECT_EQ(table.Find(VRSObjectCode(1, 2, 5), mainView, page7), &inMain);
    EXPECT_EQ(table.Find(VRSObjectCode(1, 2, 5), chapterView, page7), &inChapter);
    // All three codes must match: view 3 here, or instance 6 below, finds nothing although the
    // other two codes agree.
    EXPECT_EQ(table.Find(VRSObjectCode(1, 2, 5), VRSObjectCode(0, 3, 3), page7), nullptr);
    EXPECT_EQ(table.Find(VRSObjectCode(1, 2, 6), mainView, page7), nullptr);
}

// B lands after A because both hash to the same slot; once A is gone the
// slot at B's hash is free, and B must still be found beyond it.
TEST(ReceiverTableTest, AReceiverBeyondAFreedSlotIsStillFound) {
    VRSReceiverTable table;
    Receiver a(VRSObjectCode(1, 2, 5), mainView, page7);
    Receiver b(VRSObjectCode(1, 2, 5), mainView, page7);
    table.Insert(&a);
    table.Insert(&b);
    ASSERT_EQ(table.Remove(&a), 21);

    EXPECT_EQ(table.Find(VRSObjectCode(1, 2, 5), mainView, page7), &b);
    EXPECT_EQ(table.Remove(&b), 22);
}

// Two receivers with equal codes (duplicate object codes in a damaged
// publication): removing one must free its own slot, never the other's,
// or the removed one would stay in the table after it is deleted.
TEST(ReceiverTableTest, RemoveFreesTheSlotOfThatVeryReceiver) {
    VRSReceiverTable table;
    Receiver first(VRSObjectCode(1, 2, 5), mainView, page7);
    auto second = std::make_unique<Receiver>(VRSObjectCode(1, 2, 5), mainView, page7);
    table.Insert(&first);
    table.Insert(second.get());

    // A removal that went by codes alone would meet the first receiver at 21 and free that slot
    // instead of 22.
    EXPECT_EQ(table.Remove(second.get()), 22);
    second.reset();
    EXPECT_EQ(table.Find(VRSObjectCode(1, 2, 5), mainView, page7), &first);
    EXPECT_EQ(table.GetCount(), 1);
}

// 128 receivers fill just under half of the 257 slots. The 129th passes half, and the size becomes
// 521, which is NextPrime(2 * 257).
TEST(ReceiverTableTest, The129thReceiverGrowsTheTableAndEveryEarlierOneIsStillFound) {
    VRSReceiverTable table;
    // Held by pointer, since the table keeps addresses and a vector of plain receivers would move
    // them as it grows.
    std::vector<std::unique_ptr<Receiver>> receivers;
    for (int32_t i = 0; i < 129; ++i) {
        receivers.push_back(std::make_unique<Receiver>(VRSObjectCode(1, 2, i), mainView, page7));
        table.Insert(receivers.back().get());
        if (i == 127) {
            EXPECT_EQ(table.GetSize(), 257) << "after 128 receivers";
        }
    }
    EXPECT_EQ(table.GetSize(), 521);
    EXPECT_EQ(table.GetCount(), 129);
    for (int32_t i = 0; i < 129; ++i)
        EXPECT_EQ(table.Find(VRSObjectCode(1, 2, i), mainView, page7), receivers[i].get()) << "receiver " << i;
}

TEST(ReceiverTableTest, AReceiverWhoseCodesChangeIsFoundAndRemovedUnderItsNewCodes) {
    VRSReceiverTable table;
    Receiver receiver(VRSObjectCode(1, 2, 5), mainView, page7);
    table.Insert(&receiver);
    // The table is not told of this change, and the receiver stays in slot 21. Lookups compare the
    // codes it gives now, so the old page code no longer matches.
    receiver.pageCode = VRSObjectCode(0, 4, 8);

    EXPECT_EQ(table.Find(VRSObjectCode(1, 2, 5), mainView, page7), nullptr);
    EXPECT_EQ(table.Find(VRSObjectCode(1, 2, 5), mainView, VRSObjectCode(0, 4, 8)), &receiver);
    EXPECT_EQ(table.Remove(&receiver), 21);
    EXPECT_EQ(table.Find(VRSObjectCode(1, 2, 5), mainView, VRSObjectCode(0, 4, 8)), nullptr);
}

TEST(ReceiverTableTest, AReceiverRegistersOnceAndLeavesTheTableWhenDestroyed) {
    TestPlayer player;
    VRSReceiverTable& table = player.GetReceiverTable();
    {
        Receiver receiver(VRSObjectCode(1, 2, 5), mainView, page7);
        receiver.Register();
        // The second call adds no entry, so the count stays 1.
        receiver.Register();
        EXPECT_TRUE(receiver.IsRegistered());
        EXPECT_EQ(table.GetCount(), 1);
        EXPECT_EQ(player.FindReceiver(VRSObjectCode(1, 2, 5), mainView, page7), &receiver);

        // A copy takes over the code but not the registration, so it has no entry of its own.
        Receiver copy(receiver);
        EXPECT_FALSE(copy.IsRegistered());
        EXPECT_EQ(copy.GetCode(), VRSObjectCode(1, 2, 5));
    }
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(player.FindReceiver(VRSObjectCode(1, 2, 5), mainView, page7), nullptr);
}

} // namespace
