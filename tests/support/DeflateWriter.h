#pragma once
// DeflateWriter: hand-made DEFLATE blocks in a zlib stream, for the cases
// zlib's compressor never makes (one distance code or none, the fixed code's
// undefined symbols, damaged code lengths): fields and Huffman codes are
// written bit by bit, first bit lowest, as the format packs them.
#include <cstdint>
#include <vector>

class DeflateWriter {
public:
    // Starts with the zlib header 78 01 unless told not to.
    explicit DeflateWriter(bool header = true);

    // A field of count bits, its lowest bit first.
    DeflateWriter& Bits(uint32_t value, uint32_t count);
    // A Huffman code of length bits, its highest bit first.
    DeflateWriter& Code(uint32_t code, uint32_t length);
    DeflateWriter& AlignToByte();
    DeflateWriter& Bytes(const std::vector<uint8_t>& bytes);

    // Block headers: the final flag and the type (0 stored, 1 fixed, 2
    // dynamic, 3 reserved).
    DeflateWriter& BlockHeader(bool final, uint32_t type);
    // A whole stored block: header, LEN, NLEN and the bytes.
    DeflateWriter& StoredBlock(bool final, const std::vector<uint8_t>& bytes);
    // A symbol of the fixed literal/length code (0 to 287), and a length or
    // distance as its symbol and extra bits in the fixed codes.
    DeflateWriter& FixedSymbol(uint32_t symbol);
    DeflateWriter& FixedMatch(uint32_t length, uint32_t distance);
    // A dynamic block's code description as the stream gives it: the counts,
    // the lengths of the code length code (19, in symbol order), then the
    // code length symbols with their repeat counts (for 16, 17 and 18: the
    // value of the extra bits).
    struct LengthSymbol {
        uint32_t symbol, extra;
    };
    DeflateWriter& DynamicHeader(uint32_t literalCodes, uint32_t distanceCodes,
                                 const std::vector<uint8_t>& codeLengthLengths,
                                 const std::vector<LengthSymbol>& lengthSymbols);
    // The same for plain lengths: a code length code of 4 bits for each of
    // the lengths 0 to 15, and each length given as itself.
    DeflateWriter& DynamicHeader(const std::vector<uint8_t>& literalLengths,
                                 const std::vector<uint8_t>& distanceLengths);

    // The canonical codes of these lengths (0 for unused symbols).
    static std::vector<uint32_t> CanonicalCodes(const std::vector<uint8_t>& lengths);

    // The stream so far, its last byte completed with zero bits, and the
    // Adler-32 of the bytes it decodes to, which the caller says, so that
    // zlib's reading of it checks them too.
    std::vector<uint8_t> Stream(const std::vector<uint8_t>& decoded) const;

private:
    std::vector<uint8_t> bytes;
    uint32_t bitCount = 0;
};
