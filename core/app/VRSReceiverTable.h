#pragma once
#include <cstdint>

#include "foundation/KTAutoPtr.h"
#include "foundation/VRSObjectCode.h"

class VRSActionReceiver;

// The live receivers, found by (code, view code, page code): an
// open-addressing hash table, at most half full, that grows to the next
// prime of twice its size. It does not own the receivers.
//
// Removal frees a slot without leaving a marker, so a search goes on past
// free slots and ends only when every slot has been examined; and a receiver
// is matched by the codes it answers now, not by those it was entered with.
class VRSReceiverTable {
public:
    static constexpr int32_t InitialSize = 257;

    VRSReceiverTable();
    VRSReceiverTable(const VRSReceiverTable&) = delete;
    VRSReceiverTable& operator=(const VRSReceiverTable&) = delete;

    void Insert(VRSActionReceiver* receiver);
    // Frees the slot that holds this very receiver and returns its index; -1
    // when the table does not hold it. The slot is found by the pointer, not
    // by the codes: with two receivers of equal codes (duplicate object codes
    // in a damaged publication) a search by codes could free the other one's
    // slot and leave this one behind after it is deleted.
    int32_t Remove(VRSActionReceiver* receiver);
    // The first receiver whose code, view code and page code are these; null when none.
    VRSActionReceiver* Find(const VRSObjectCode& code, const VRSObjectCode& viewCode,
                            const VRSObjectCode& pageCode) const;

    int32_t GetSize() const { return size; }
    int32_t GetCount() const { return count; }

    // The slot where the search for these codes starts.
    int32_t SlotOf(const VRSObjectCode& code, const VRSObjectCode& viewCode, const VRSObjectCode& pageCode) const;
    // The smallest m not below n that no d with 2 <= d <= m / 2 divides.
    static int32_t NextPrime(int32_t n);

private:
    void Grow();
    // Stores the receiver in the first free slot from its hash slot on.
    void Place(VRSActionReceiver* receiver);

    KTAutoArrayPtr<VRSActionReceiver*> slots;
    int32_t size = 0;
    int32_t count = 0;
};
