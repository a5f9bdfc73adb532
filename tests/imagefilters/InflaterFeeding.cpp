/*
 * Drives the inflater call by call with small inputs and outputs, and gathers what it writes. Each
 * round refills the input if it is used up, offers the same output buffer afresh, then checks the
 * guard bytes and the inflater's own counts before keeping the output. Every way out of the loop
 * meets at the end, where the inflater is released.
 */
#include "tests/imagefilters/InflaterFeeding.h"

#include <algorithm>

#include "imagefilters/VRSInflater.h"

namespace {

constexpr uint8_t Guard = 0xCD;
constexpr uint32_t GuardBytes = 64;

} // namespace

Inflation InflateInPieces(const std::vector<uint8_t>& stream, uint32_t inputPiece, uint32_t room,
                          size_t outputLimit) {
    Inflation inflation;
    VRSInflater inflater;
    if (!StartInflater(inflater)) {
        inflation.result = InflateNoMemory;
        return inflation;
    }
    // An empty vector may give a null data pointer, so the inflater gets the address of a real
    // byte, with no input available.
    static const uint8_t nothing = 0;
    inflater.input = stream.empty() ? &nothing : stream.data();
    std::vector<uint8_t> out(room + GuardBytes, Guard);
    size_t given = 0;
    for (;;) {
        // A new piece is given only when the last is fully consumed; otherwise the inflater goes
        // on from its own input position.
        if (!inflater.inputAvailable && given < stream.size()) {
            inflater.input = stream.data() + given;
            inflater.inputAvailable = uint32_t(std::min<size_t>(inputPiece, stream.size() - given));
            given += inflater.inputAvailable;
        }
        inflater.output = out.data();
        inflater.outputRoom = room;
        const uint32_t available = inflater.inputAvailable;
        inflation.result = InflateData(inflater);
        const uint32_t written = room - inflater.outputRoom;
        // The output pointer must have moved by exactly the room used up, and the guard bytes
        // behind the room must be untouched.
        if (inflater.output != out.data() + written ||
            std::any_of(out.begin() + room, out.end(), [](uint8_t byte) { return byte != Guard; })) {
            inflation.overran = true;
            break;
        }
        inflation.bytes.insert(inflation.bytes.end(), out.begin(), out.begin() + written);
        // Tested after the bytes are added, so the last call's output is kept and the total can
        // pass the limit by up to one room.
        if (inflation.result != InflateProgress || inflation.bytes.size() > outputLimit)
            break;
        // Nothing read and nothing written although input was there: the next call would find the
        // same state, and the loop would not end.
        if (available && inflater.inputAvailable == available && !written) {
            inflation.stalled = true;
            break;
        }
        // The result is still InflateProgress here, which tells a stream that stopped short from a
        // finished one.
        if (!inflater.inputAvailable && given == stream.size() && !written)
            break;
    }
    // Counts the bytes the inflater took, not those offered, and is read before EndInflater
    // releases it.
    inflation.consumed = inflater.totalIn;
    EndInflater(inflater);
    return inflation;
}
