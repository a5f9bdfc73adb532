#include "core/app/VRSReceiverTable.h"

#include "core/app/VRSActionReceiver.h"

namespace {

// The 24-byte key, little-endian: the three categories, the three class
// indexes, the three instances; each byte is added as a signed value to
// twice the sum so far, in wrapping 32-bit arithmetic.
uint32_t Hash(const VRSObjectCode (&codes)[3]) {
    uint32_t h = 0;
    auto add = [&h](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const auto byte = static_cast<int8_t>(value >> (8 * i));
            h = 2 * h + static_cast<uint32_t>(static_cast<int32_t>(byte));
        }
    };
    for (const VRSObjectCode& code : codes)
        add(code.category, 2);
    for (const VRSObjectCode& code : codes)
        add(code.classIndex, 2);
    for (const VRSObjectCode& code : codes)
        add(static_cast<uint32_t>(code.instance), 4);
    return h;
}

bool Answers(const VRSActionReceiver& receiver, const VRSObjectCode& code, const VRSObjectCode& viewCode,
             const VRSObjectCode& pageCode) {
    return receiver.GetCode() == code && receiver.GetViewCode() == viewCode && receiver.GetPageCode() == pageCode;
}

} // namespace

VRSReceiverTable::VRSReceiverTable() : slots(new VRSActionReceiver*[NextPrime(256)]()), size(NextPrime(256)) {}

int32_t VRSReceiverTable::NextPrime(int32_t n) {
    for (int32_t m = n;; ++m) {
        bool divided = false;
        for (int32_t d = 2; d <= m / 2 && !divided; ++d)
            divided = m % d == 0;
        if (!divided)
            return m;
    }
}

int32_t VRSReceiverTable::SlotOf(const VRSObjectCode& code, const VRSObjectCode& viewCode,
                                 const VRSObjectCode& pageCode) const {
    const VRSObjectCode codes[3] = {code, viewCode, pageCode};
    return static_cast<int32_t>(Hash(codes) % static_cast<uint32_t>(size));
}

void VRSReceiverTable::Insert(VRSActionReceiver* receiver) {
    if (count >= size / 2)
        Grow();
    Place(receiver);
}

void VRSReceiverTable::Place(VRSActionReceiver* receiver) {
    const int32_t start = SlotOf(receiver->GetCode(), receiver->GetViewCode(), receiver->GetPageCode());
    int32_t slot = start;
    do {
        if (!slots[slot]) {
            slots[slot] = receiver;
            ++count;
            return;
        }
        slot = (slot + 1) % size;
    } while (slot != start);
}

void VRSReceiverTable::Grow() {
    const int32_t oldSize = size;
    KTAutoArrayPtr<VRSActionReceiver*> old(slots.Release());
    size = NextPrime(2 * oldSize);
    slots.Reset(new VRSActionReceiver*[size]());
    count = 0;
    for (int32_t i = 0; i < oldSize; ++i)
        if (old[i])
            Place(old[i]);
}

// The probe starts where the receiver's present codes hash to, where it
// mostly is, and goes round the whole table.
int32_t VRSReceiverTable::Remove(VRSActionReceiver* receiver) {
    const int32_t start = SlotOf(receiver->GetCode(), receiver->GetViewCode(), receiver->GetPageCode());
    int32_t slot = start;
    do {
        if (slots[slot] == receiver) {
            slots[slot] = nullptr;
            --count;
            return slot;
        }
        slot = (slot + 1) % size;
    } while (slot != start);
    return -1;
}

VRSActionReceiver* VRSReceiverTable::Find(const VRSObjectCode& code, const VRSObjectCode& viewCode,
                                          const VRSObjectCode& pageCode) const {
    const int32_t start = SlotOf(code, viewCode, pageCode);
    int32_t slot = start;
    do {
        VRSActionReceiver* receiver = slots[slot];
        if (receiver && Answers(*receiver, code, viewCode, pageCode))
            return receiver;
        slot = (slot + 1) % size;
    } while (slot != start);
    return nullptr;
}
