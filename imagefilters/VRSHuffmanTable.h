#pragma once
#include <cstdint>

#include "imagefilters/VRSInflateResult.h"
#include "vrsfile/KTGlobalBlock.h"

// The decoding table of one prefix code of a DEFLATE block, looked up by the
// next bits of the stream (first bit lowest). Codes no longer than the root
// bits are found in one step; a longer code's root entry links to a
// subtable indexed by the bits after the root. Each entry tells how many
// bits its code takes and what the code stands for, with the base and the
// extra bits of a length or distance already resolved, so that decoding
// needs no second table.
struct VRSHuffmanTable {
    // The symbols a code stands for, which give its entries their meaning.
    enum Alphabet { CodeLengths, LiteralsAndLengths, Distances };

    struct Entry {
        // What the code stands for; Base and Link carry a bit count in the
        // low four bits: the extra bits of a length or distance, the index
        // bits of a subtable.
        enum Kind : uint8_t { Literal = 0x00, Base = 0x10, EndOfBlock = 0x20, Link = 0x40, Invalid = 0x60 };

        uint8_t kind;
        // Bits of the code (of a link: the root bits). A gap in an
        // incomplete code is an Invalid entry of no bits.
        uint8_t bits;
        // A literal or code length symbol, a base length or distance, or a
        // subtable's first entry.
        uint16_t value;

        Kind Type() const { return Kind(kind & 0xF0); }
        uint32_t Count() const { return kind & 0x0F; }
    };

    KTGlobalBlock block;
    Entry* entries = nullptr;
    uint32_t rootBits = 0;
};

// Builds the table of the code that the lengths (0 for an unused symbol)
// describe: InflateProgress; InflateCorrupt when they describe no prefix
// code, being oversubscribed, or incomplete (except a distance code of no
// symbols or of one symbol of one bit, which the format allows);
// InflateNoMemory. Frees the table's old entries first.
VRSInflateResult BuildHuffmanTable(VRSHuffmanTable& table, VRSHuffmanTable::Alphabet alphabet, const uint8_t* lengths,
                      uint32_t count);
void FreeHuffmanTable(VRSHuffmanTable& table);
