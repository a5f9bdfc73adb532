#include "imagefilters/VRSHuffmanTable.h"

#include <algorithm>

#include "imagefilters/VRSFilterMemory.h"

namespace {

using Entry = VRSHuffmanTable::Entry;

constexpr uint32_t LongestCode = 15;
// The most symbols an alphabet has: the fixed literal/length code's 288.
constexpr uint32_t MostSymbols = 288;

// Root bits by alphabet: wide enough that nearly every literal and length is
// found in one step, narrow enough that a table is quickly built per block.
constexpr uint32_t RootBits[] = {7, 10, 8};
constexpr uint32_t WidestRoot = 10;

// Lengths 3 to 258 (symbols 257 to 285) and distances 1 to 32768 (symbols 0
// to 29): the base of each symbol and its extra bits.
constexpr uint16_t LengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t LengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t DistanceBase[] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                     193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t DistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

constexpr uint32_t Literals = 256;
constexpr uint32_t FirstLength = 257;
constexpr uint32_t LengthSymbols = sizeof LengthBase / sizeof LengthBase[0];
constexpr uint32_t DistanceSymbols = sizeof DistanceBase / sizeof DistanceBase[0];

// The entry of a symbol with a code of that many bits. Symbols past the
// alphabet (286 and 287 of the literals and lengths, 30 and 31 of the
// distances, which only the fixed codes give a code) are invalid.
Entry EntryOf(VRSHuffmanTable::Alphabet alphabet, uint32_t symbol, uint32_t bits) {
    const uint8_t length = uint8_t(bits);
    switch (alphabet) {
    case VRSHuffmanTable::CodeLengths:
        return {Entry::Literal, length, uint16_t(symbol)};
    case VRSHuffmanTable::LiteralsAndLengths:
        if (symbol < Literals)
            return {Entry::Literal, length, uint16_t(symbol)};
        if (symbol == Literals)
            return {Entry::EndOfBlock, length, 0};
        if (symbol - FirstLength < LengthSymbols)
            return {uint8_t(Entry::Base | LengthExtra[symbol - FirstLength]), length, LengthBase[symbol - FirstLength]};
        break;
    case VRSHuffmanTable::Distances:
        if (symbol < DistanceSymbols)
            return {uint8_t(Entry::Base | DistanceExtra[symbol]), length, DistanceBase[symbol]};
        break;
    }
    return {Entry::Invalid, length, 0};
}

// The code's bits in the order the stream holds them: its first bit lowest.
uint32_t Reversed(uint32_t code, uint32_t bits) {
    uint32_t reversed = 0;
    for (uint32_t i = 0; i < bits; ++i, code >>= 1)
        reversed = reversed << 1 | (code & 1);
    return reversed;
}

// Whether lengths whose counts by length these are form a prefix code the
// format accepts.
bool FormsCode(VRSHuffmanTable::Alphabet alphabet, const uint32_t (&counts)[LongestCode + 1]) {
    int32_t unused = 1;
    uint32_t symbols = 0;
    for (uint32_t bits = 1; bits <= LongestCode; ++bits) {
        unused = unused * 2 - int32_t(counts[bits]);
        if (unused < 0)
            return false;
        symbols += counts[bits];
    }
    if (unused == 0)
        return true;
    // A block of literals alone codes no distance, and a block with one
    // distance codes it in one bit.
    return alphabet == VRSHuffmanTable::Distances && (symbols == 0 || (symbols == 1 && counts[1] == 1));
}

} // namespace

VRSInflateResult BuildHuffmanTable(VRSHuffmanTable& table, VRSHuffmanTable::Alphabet alphabet, const uint8_t* lengths,
                                   uint32_t count) {
    FreeHuffmanTable(table);
    if (count > MostSymbols)
        return InflateCorrupt;
    uint32_t counts[LongestCode + 1] = {};
    uint32_t longest = 0;
    for (uint32_t symbol = 0; symbol < count; ++symbol) {
        if (lengths[symbol] > LongestCode)
            return InflateCorrupt;
        ++counts[lengths[symbol]];
        longest = std::max<uint32_t>(longest, lengths[symbol]);
    }
    counts[0] = 0;
    if (!FormsCode(alphabet, counts))
        return InflateCorrupt;

    // The canonical codes, first bit lowest.
    uint32_t next[LongestCode + 1] = {};
    for (uint32_t bits = 1, code = 0; bits <= LongestCode; ++bits) {
        code = (code + counts[bits - 1]) << 1;
        next[bits] = code;
    }
    uint16_t codes[MostSymbols];
    for (uint32_t symbol = 0; symbol < count; ++symbol)
        if (lengths[symbol])
            codes[symbol] = uint16_t(Reversed(next[lengths[symbol]]++, lengths[symbol]));

    // Each root entry that longer codes share needs a subtable as wide as
    // the longest of them beyond the root.
    const uint32_t root = std::clamp<uint32_t>(longest, 1, RootBits[alphabet]);
    const uint32_t rootSize = 1u << root, rootMask = rootSize - 1;
    uint8_t subtableBits[1u << WidestRoot] = {};
    for (uint32_t symbol = 0; symbol < count; ++symbol)
        if (lengths[symbol] > root) {
            uint8_t& bits = subtableBits[codes[symbol] & rootMask];
            bits = std::max<uint8_t>(bits, uint8_t(lengths[symbol] - root));
        }
    uint32_t size = rootSize;
    for (uint32_t prefix = 0; prefix < rootSize; ++prefix)
        if (subtableBits[prefix])
            size += 1u << subtableBits[prefix];
    HGLOBAL block = nullptr;
    if (VRSFilterMemory::Allocate(size * sizeof(Entry), block) != FilterSuccess || !table.block.Adopt(block))
        return InflateNoMemory;
    table.entries = reinterpret_cast<Entry*>(table.block.Data());
    table.rootBits = root;

    // Entries left unset are the gaps of an incomplete code: invalid, of no
    // bits, so that they are taken as soon as the bits that lead there are.
    std::fill(table.entries, table.entries + size, Entry{Entry::Invalid, 0, 0});
    for (uint32_t prefix = 0, offset = rootSize; prefix < rootSize; ++prefix)
        if (subtableBits[prefix]) {
            table.entries[prefix] = {uint8_t(Entry::Link | subtableBits[prefix]), uint8_t(root), uint16_t(offset)};
            offset += 1u << subtableBits[prefix];
        }
    for (uint32_t symbol = 0; symbol < count; ++symbol) {
        const uint32_t bits = lengths[symbol];
        if (!bits)
            continue;
        const Entry entry = EntryOf(alphabet, symbol, bits);
        if (bits <= root) {
            for (uint32_t at = codes[symbol]; at < rootSize; at += 1u << bits)
                table.entries[at] = entry;
            continue;
        }
        const Entry link = table.entries[codes[symbol] & rootMask];
        Entry* const subtable = table.entries + link.value;
        for (uint32_t at = codes[symbol] >> root; at < 1u << link.Count(); at += 1u << (bits - root))
            subtable[at] = entry;
    }
    return InflateProgress;
}

void FreeHuffmanTable(VRSHuffmanTable& table) {
    table.block.Free();
    table.entries = nullptr;
    table.rootBits = 0;
}
