#include "imagefilters/VRSInflater.h"

#include <algorithm>
#include <cstring>

#include "imagefilters/VRSFilterMemory.h"

namespace {

using Entry = VRSHuffmanTable::Entry;

constexpr uint32_t WindowMask = VRSInflater::WindowSize - 1;
constexpr uint32_t LongestMatch = 258;
// The fast loop runs while the input holds what one literal/length and
// distance pair with their extra bits can take (48 bits, whole bytes, with
// up to 31 bits held and four bytes loaded ahead), and the room the longest
// match with the seven bytes its copy may write past the end, checking
// neither.
constexpr uint32_t FastInput = 16;
constexpr uint32_t FastOutput = LongestMatch + 7;

// The order in which a dynamic block gives the lengths of the code length
// code.
constexpr uint8_t CodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
constexpr uint32_t EndOfBlockSymbol = 256;

uint32_t LowBits(uint32_t value, uint32_t count) { return value & ((1u << count) - 1); }

// Brings the bit buffer up to count bits (at most 32); false when the input
// ends first, with what there was kept.
bool Need(VRSInflater& z, uint32_t count) {
    while (z.bits < count) {
        if (!z.inputAvailable)
            return false;
        z.hold |= uint32_t(*z.input++) << z.bits;
        --z.inputAvailable;
        z.bits += 8;
    }
    return true;
}

// Takes count bits (at most 16) off the bit buffer.
uint32_t Take(VRSInflater& z, uint32_t count) {
    const uint32_t value = LowBits(z.hold, count);
    z.hold >>= count;
    z.bits -= count;
    return value;
}

// Looks up the code that the next bits hold without taking it; false when
// the input ends before the code does. Only the bits of the code found are
// needed: a code is never held back for bits beyond its own.
bool Peek(VRSInflater& z, const VRSHuffmanTable& table, Entry& entry) {
    for (;;) {
        entry = table.entries[LowBits(z.hold, table.rootBits)];
        if (entry.bits <= z.bits)
            break;
        if (!Need(z, z.bits + 1))
            return false;
    }
    if (entry.Type() != Entry::Link)
        return true;
    const Entry link = entry;
    for (;;) {
        entry = table.entries[link.value + LowBits(z.hold >> table.rootBits, link.Count())];
        if (entry.bits <= z.bits)
            return true;
        if (!Need(z, z.bits + 1))
            return false;
    }
}

bool Decode(VRSInflater& z, const VRSHuffmanTable& table, Entry& entry) {
    if (!Peek(z, table, entry))
        return false;
    Take(z, entry.bits);
    return true;
}

// Drops the bits up to the next byte boundary, where stored blocks and the
// trailer begin.
void AlignToByte(VRSInflater& z) { Take(z, z.bits & 7); }

// Writes count bytes of a match at that distance: first those that lie
// before this call's output, from the window, then the rest from the output
// itself, forwards, so that a match may repeat what it has just written.
void CopyMatch(VRSInflater& z, uint8_t*& out, uint32_t distance, uint32_t count) {
    const uint32_t written = uint32_t(out - z.callOutput);
    if (distance > written) {
        const uint32_t back = distance - written;
        uint32_t from = (z.windowNext - back) & WindowMask;
        uint32_t fromWindow = std::min(count, back);
        count -= fromWindow;
        while (fromWindow) {
            const uint32_t piece = std::min(fromWindow, VRSInflater::WindowSize - from);
            std::memcpy(out, z.window + from, piece);
            out += piece;
            fromWindow -= piece;
            from = 0;
        }
    }
    const uint8_t* from = out - distance;
    if (distance >= count) {
        std::memcpy(out, from, count);
        out += count;
    } else if (distance == 1) {
        std::memset(out, *from, count);
        out += count;
    } else {
        while (count--)
            *out++ = *from++;
    }
}

bool DistanceFits(const VRSInflater& z, const uint8_t* out, uint32_t distance) {
    return distance <= z.windowHave + uint32_t(out - z.callOutput);
}

// Keeps the last bytes of this call's output in the window.
void SaveWindow(VRSInflater& z) {
    const uint8_t* written = z.callOutput;
    uint32_t count = uint32_t(z.output - written);
    if (count >= VRSInflater::WindowSize) {
        written += count - VRSInflater::WindowSize;
        count = VRSInflater::WindowSize;
    }
    z.windowHave = std::min(VRSInflater::WindowSize, z.windowHave + count);
    while (count) {
        const uint32_t piece = std::min(count, VRSInflater::WindowSize - z.windowNext);
        std::memcpy(z.window + z.windowNext, written, piece);
        z.windowNext = (z.windowNext + piece) & WindowMask;
        written += piece;
        count -= piece;
    }
}

VRSInflateResult UseFixedCodes(VRSInflater& z) {
    if (!z.fixedLiterals.entries) {
        uint8_t lengths[288];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + 288, 8);
        if (const VRSInflateResult built = BuildHuffmanTable(z.fixedLiterals, VRSHuffmanTable::LiteralsAndLengths,
                                                              lengths, 288))
            return built;
        std::fill(lengths, lengths + 32, 5);
        if (const VRSInflateResult built = BuildHuffmanTable(z.fixedDistances, VRSHuffmanTable::Distances, lengths, 32))
            return built;
    }
    z.literals = &z.fixedLiterals;
    z.distances = &z.fixedDistances;
    return InflateProgress;
}

VRSInflateResult EndBlock(VRSInflater& z) {
    if (z.finalBlock) {
        AlignToByte(z);
        z.stage = VRSInflater::Trailer;
    } else {
        z.stage = VRSInflater::BlockHeader;
    }
    return InflateProgress;
}

// Copies a match that lies wholly in this call's output, eight bytes at a
// time where the distance allows: it may write up to seven bytes past the
// match, which the fast loop's margin leaves room for.
inline void CopyNearMatch(uint8_t*& out, uint32_t distance, uint32_t count) {
    const uint8_t* from = out - distance;
    uint8_t* const end = out + count;
    if (distance >= 8) {
        for (; out < end; out += 8, from += 8)
            std::memcpy(out, from, 8);
    } else if (distance == 1) {
        std::memset(out, *from, count);
    } else {
        for (; out < end; ++out, ++from)
            *out = *from;
    }
    out = end;
}

// Decodes literals and matches while the input and the room certainly
// suffice for one more of each, with the bit buffer and the pointers in
// locals; gives back the whole bytes it took and did not use. Stops at the
// end of the block or at the margins, leaving the rest to the careful steps.
VRSInflateResult DecodeFast(VRSInflater& z) {
    const uint8_t* in = z.input;
    const uint8_t* const inLast = in + (z.inputAvailable - FastInput);
    uint8_t* out = z.output;
    uint8_t* const outLast = out + (z.outputRoom - FastOutput);
    uint32_t hold = z.hold, bits = z.bits;
    const Entry* const literals = z.literals->entries;
    const Entry* const distances = z.distances->entries;
    const uint32_t literalMask = (1u << z.literals->rootBits) - 1, literalRoot = z.literals->rootBits;
    const uint32_t distanceMask = (1u << z.distances->rootBits) - 1, distanceRoot = z.distances->rootBits;
    VRSInflateResult result = InflateProgress;
    bool endOfBlock = false;

    // Brings the bit buffer to at least 24 bits with one unaligned load,
    // taking only the whole bytes that fit.
    const auto refill = [&] {
        uint32_t next;
        std::memcpy(&next, in, 4);
        hold |= next << bits;
        in += (31 - bits) >> 3;
        bits |= 24;
    };
    const auto take = [&](uint32_t count) {
        const uint32_t value = LowBits(hold, count);
        hold >>= count;
        bits -= count;
        return value;
    };

    while (in <= inLast && out <= outLast) {
        refill();
        Entry symbol = literals[hold & literalMask];
        if (symbol.Type() == Entry::Link)
            symbol = literals[symbol.value + LowBits(hold >> literalRoot, symbol.Count())];
        take(symbol.bits);
        if (symbol.kind == Entry::Literal) {
            *out++ = uint8_t(symbol.value);
            continue;
        }
        if (symbol.Type() != Entry::Base) {
            endOfBlock = symbol.Type() == Entry::EndOfBlock;
            result = endOfBlock ? InflateProgress : InflateCorrupt;
            break;
        }
        // At least 9 bits are left, enough for any length's extra bits.
        const uint32_t length = symbol.value + take(symbol.Count());
        refill();
        Entry code = distances[hold & distanceMask];
        if (code.Type() == Entry::Link)
            code = distances[code.value + LowBits(hold >> distanceRoot, code.Count())];
        take(code.bits);
        if (code.Type() != Entry::Base) {
            result = InflateCorrupt;
            break;
        }
        if (bits < code.Count())
            refill();
        const uint32_t distance = code.value + take(code.Count());
        if (distance <= uint32_t(out - z.callOutput)) {
            CopyNearMatch(out, distance, length);
        } else if (DistanceFits(z, out, distance)) {
            CopyMatch(z, out, distance, length);
        } else {
            result = InflateCorrupt;
            break;
        }
    }

    const uint32_t unused = bits >> 3;
    in -= unused;
    bits -= unused << 3;
    z.hold = LowBits(hold, bits);
    z.bits = bits;
    z.inputAvailable -= uint32_t(in - z.input);
    z.input = in;
    z.outputRoom -= uint32_t(out - z.output);
    z.output = out;
    return endOfBlock ? EndBlock(z) : result;
}

VRSInflateResult ReadHeader(VRSInflater& z) {
    if (!Need(z, 8))
        return InflateProgress;
    const uint32_t byte = Take(z, 8);
    if (z.stage == VRSInflater::FirstHeaderByte) {
        // Deflate, with a window of at most 32 KB.
        if ((byte & 0x0F) != 8 || byte >> 4 > 7)
            return InflateCorrupt;
        z.firstHeaderByte = uint8_t(byte);
        z.stage = VRSInflater::SecondHeaderByte;
        return InflateProgress;
    }
    // A check on both bytes, and no preset dictionary.
    if ((z.firstHeaderByte * 256u + byte) % 31 || byte & 0x20)
        return InflateCorrupt;
    z.stage = VRSInflater::BlockHeader;
    return InflateProgress;
}

VRSInflateResult ReadBlockHeader(VRSInflater& z) {
    if (!Need(z, 3))
        return InflateProgress;
    z.finalBlock = Take(z, 1);
    switch (Take(z, 2)) {
    case 0:
        AlignToByte(z);
        z.stage = VRSInflater::StoredLengths;
        return InflateProgress;
    case 1:
        z.stage = VRSInflater::Symbol;
        return UseFixedCodes(z);
    case 2:
        z.stage = VRSInflater::TableSizes;
        return InflateProgress;
    default:
        return InflateCorrupt;
    }
}

VRSInflateResult ReadStoredLengths(VRSInflater& z) {
    if (!Need(z, 32))
        return InflateProgress;
    const uint32_t length = Take(z, 16);
    if (length != (Take(z, 16) ^ 0xFFFF))
        return InflateCorrupt;
    z.storedLeft = length;
    z.stage = VRSInflater::StoredCopy;
    return InflateProgress;
}

// The stored bytes start on a byte boundary with the bit buffer empty, so
// they are copied straight from the input.
VRSInflateResult CopyStored(VRSInflater& z) {
    const uint32_t count = std::min({z.storedLeft, z.inputAvailable, z.outputRoom});
    std::memcpy(z.output, z.input, count);
    z.input += count;
    z.inputAvailable -= count;
    z.output += count;
    z.outputRoom -= count;
    z.storedLeft -= count;
    return z.storedLeft ? InflateProgress : EndBlock(z);
}

VRSInflateResult ReadTableSizes(VRSInflater& z) {
    if (!Need(z, 14))
        return InflateProgress;
    z.literalCodes = Take(z, 5) + 257;
    z.distanceCodes = Take(z, 5) + 1;
    z.codeLengthCodes = Take(z, 4) + 4;
    if (z.literalCodes > 286 || z.distanceCodes > 30)
        return InflateCorrupt;
    z.lengthsRead = 0;
    z.stage = VRSInflater::CodeLengthCodes;
    return InflateProgress;
}

VRSInflateResult ReadCodeLengthCodes(VRSInflater& z) {
    for (; z.lengthsRead < z.codeLengthCodes; ++z.lengthsRead) {
        if (!Need(z, 3))
            return InflateProgress;
        z.lengths[CodeLengthOrder[z.lengthsRead]] = uint8_t(Take(z, 3));
    }
    for (uint32_t i = z.codeLengthCodes; i < sizeof CodeLengthOrder; ++i)
        z.lengths[CodeLengthOrder[i]] = 0;
    if (const VRSInflateResult built =
            BuildHuffmanTable(z.codeLengthTable, VRSHuffmanTable::CodeLengths, z.lengths, sizeof CodeLengthOrder))
        return built;
    z.lengthsRead = 0;
    z.stage = VRSInflater::CodeLengths;
    return InflateProgress;
}

VRSInflateResult BuildBlockCodes(VRSInflater& z) {
    // Without an end-of-block code the block could not end.
    if (!z.lengths[EndOfBlockSymbol])
        return InflateCorrupt;
    if (const VRSInflateResult built =
            BuildHuffmanTable(z.literalTable, VRSHuffmanTable::LiteralsAndLengths, z.lengths, z.literalCodes))
        return built;
    if (const VRSInflateResult built = BuildHuffmanTable(z.distanceTable, VRSHuffmanTable::Distances,
                                                         z.lengths + z.literalCodes, z.distanceCodes))
        return built;
    FreeHuffmanTable(z.codeLengthTable);
    z.literals = &z.literalTable;
    z.distances = &z.distanceTable;
    z.stage = VRSInflater::Symbol;
    return InflateProgress;
}

// The literal/length and distance code lengths, one sequence in which
// symbols 16 to 18 repeat a length: the last one (16), or 0 (17, 18).
VRSInflateResult ReadCodeLengths(VRSInflater& z) {
    const uint32_t total = z.literalCodes + z.distanceCodes;
    while (z.lengthsRead < total) {
        Entry code;
        if (!Peek(z, z.codeLengthTable, code))
            return InflateProgress;
        if (code.value < 16) {
            Take(z, code.bits);
            z.lengths[z.lengthsRead++] = uint8_t(code.value);
            continue;
        }
        static constexpr uint8_t RepeatBits[] = {2, 3, 7};
        static constexpr uint8_t RepeatLeast[] = {3, 3, 11};
        const uint32_t kind = code.value - 16u;
        // The repeat and its count are taken together, or not at all.
        if (!Need(z, code.bits + RepeatBits[kind]))
            return InflateProgress;
        Take(z, code.bits);
        const uint32_t count = RepeatLeast[kind] + Take(z, RepeatBits[kind]);
        if ((kind == 0 && z.lengthsRead == 0) || z.lengthsRead + count > total)
            return InflateCorrupt;
        const uint8_t repeated = kind == 0 ? z.lengths[z.lengthsRead - 1] : 0;
        std::fill(z.lengths + z.lengthsRead, z.lengths + z.lengthsRead + count, repeated);
        z.lengthsRead += count;
    }
    return BuildBlockCodes(z);
}

VRSInflateResult DecodeSymbol(VRSInflater& z) {
    if (!z.outputRoom)
        return InflateProgress;
    if (z.inputAvailable >= FastInput && z.outputRoom >= FastOutput)
        return DecodeFast(z);
    Entry symbol;
    if (!Decode(z, *z.literals, symbol))
        return InflateProgress;
    switch (symbol.Type()) {
    case Entry::Literal:
        *z.output++ = uint8_t(symbol.value);
        --z.outputRoom;
        return InflateProgress;
    case Entry::Base:
        z.pending = symbol;
        z.stage = VRSInflater::LengthExtra;
        return InflateProgress;
    case Entry::EndOfBlock:
        return EndBlock(z);
    default:
        return InflateCorrupt;
    }
}

VRSInflateResult ReadLengthExtra(VRSInflater& z) {
    if (!Need(z, z.pending.Count()))
        return InflateProgress;
    z.matchLength = z.pending.value + Take(z, z.pending.Count());
    z.stage = VRSInflater::Distance;
    return InflateProgress;
}

VRSInflateResult DecodeDistance(VRSInflater& z) {
    if (!Decode(z, *z.distances, z.pending))
        return InflateProgress;
    if (z.pending.Type() != Entry::Base)
        return InflateCorrupt;
    z.stage = VRSInflater::DistanceExtra;
    return InflateProgress;
}

VRSInflateResult ReadDistanceExtra(VRSInflater& z) {
    if (!Need(z, z.pending.Count()))
        return InflateProgress;
    z.matchDistance = z.pending.value + Take(z, z.pending.Count());
    if (!DistanceFits(z, z.output, z.matchDistance))
        return InflateCorrupt;
    z.stage = VRSInflater::Copy;
    return InflateProgress;
}

VRSInflateResult CopyPendingMatch(VRSInflater& z) {
    const uint32_t count = std::min(z.matchLength, z.outputRoom);
    uint8_t* const start = z.output;
    CopyMatch(z, z.output, z.matchDistance, count);
    z.outputRoom -= uint32_t(z.output - start);
    z.matchLength -= count;
    if (!z.matchLength)
        z.stage = VRSInflater::Symbol;
    return InflateProgress;
}

VRSInflateResult ReadTrailer(VRSInflater& z) {
    for (; z.trailerRead < 4; ++z.trailerRead) {
        if (!Need(z, 8))
            return InflateProgress;
        Take(z, 8);
    }
    z.stage = VRSInflater::Done;
    return InflateEnd;
}

// One step of the stream's decoding.
VRSInflateResult Step(VRSInflater& z) {
    switch (z.stage) {
    case VRSInflater::FirstHeaderByte:
    case VRSInflater::SecondHeaderByte:
        return ReadHeader(z);
    case VRSInflater::BlockHeader:
        return ReadBlockHeader(z);
    case VRSInflater::StoredLengths:
        return ReadStoredLengths(z);
    case VRSInflater::StoredCopy:
        return CopyStored(z);
    case VRSInflater::TableSizes:
        return ReadTableSizes(z);
    case VRSInflater::CodeLengthCodes:
        return ReadCodeLengthCodes(z);
    case VRSInflater::CodeLengths:
        return ReadCodeLengths(z);
    case VRSInflater::Symbol:
        return DecodeSymbol(z);
    case VRSInflater::LengthExtra:
        return ReadLengthExtra(z);
    case VRSInflater::Distance:
        return DecodeDistance(z);
    case VRSInflater::DistanceExtra:
        return ReadDistanceExtra(z);
    case VRSInflater::Copy:
        return CopyPendingMatch(z);
    case VRSInflater::Trailer:
        return ReadTrailer(z);
    case VRSInflater::Done:
        return InflateEnd;
    case VRSInflater::Broken:
        break;
    }
    return InflateCorrupt;
}

// Where the decoding stands: a step that moves none of it was stopped by
// the input or the room.
struct Position {
    explicit Position(const VRSInflater& z) : input(z.input), output(z.output), stage(z.stage), bits(z.bits) {}
    bool operator==(const Position&) const = default;
    const uint8_t* input;
    const uint8_t* output;
    VRSInflater::Stage stage;
    uint32_t bits;
};

} // namespace

bool StartInflater(VRSInflater& inflater) {
    HGLOBAL block = nullptr;
    if (VRSFilterMemory::Allocate(VRSInflater::WindowSize, block) != FilterSuccess ||
        !inflater.windowBlock.Adopt(block))
        return false;
    inflater.window = inflater.windowBlock.Data();
    return true;
}

void EndInflater(VRSInflater& inflater) {
    for (VRSHuffmanTable* table : {&inflater.codeLengthTable, &inflater.literalTable, &inflater.distanceTable,
                                   &inflater.fixedLiterals, &inflater.fixedDistances})
        FreeHuffmanTable(*table);
    inflater.windowBlock.Free();
    inflater.window = nullptr;
}

VRSInflateResult InflateData(VRSInflater& z) {
    if (!z.input || !z.output)
        return InflateNoInput;
    const bool inHeaderOrTrailer = z.stage <= VRSInflater::SecondHeaderByte || z.stage == VRSInflater::Trailer;
    if (!z.inputAvailable && inHeaderOrTrailer)
        return InflateCutShort;
    const uint8_t* const start = z.input;
    VRSInflateResult result = InflateProgress;
    if (z.stage == VRSInflater::Done) {
        // Every call after the end still takes a byte, so that a caller
        // feeding more than the stream held comes to its end.
        if (z.inputAvailable) {
            ++z.input;
            --z.inputAvailable;
        }
        result = InflateEnd;
    } else {
        z.callOutput = z.output;
        // Steps run until one makes no headway: the input or the room
        // stopped it, or it ended the stream or found it corrupt.
        for (;;) {
            const Position before(z);
            result = Step(z);
            if (result != InflateProgress || Position(z) == before)
                break;
        }
        if (result < InflateProgress)
            z.stage = VRSInflater::Broken;
        SaveWindow(z);
    }
    z.totalIn += uint32_t(z.input - start);
    return result;
}
