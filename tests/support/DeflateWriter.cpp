#include "tests/support/DeflateWriter.h"

#include <algorithm>

namespace {

// RFC 1951's tables, written out here apart from the inflater's own: blocks
// made with them must not share a mistake with the decoder they test.
constexpr uint16_t LengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t LengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t DistanceBase[] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                     193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t DistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The last symbol whose base is at most the value.
template <size_t N>
uint32_t SymbolOf(const uint16_t (&bases)[N], uint32_t value) {
    uint32_t symbol = 0;
    while (symbol + 1 < N && bases[symbol + 1] <= value)
        ++symbol;
    return symbol;
}

uint32_t Adler32(const std::vector<uint8_t>& bytes) {
    uint32_t a = 1, b = 0;
    for (const uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

} // namespace

DeflateWriter::DeflateWriter(bool header) {
    if (header)
        Bits(0x78, 8).Bits(0x01, 8);
}

DeflateWriter& DeflateWriter::Bits(uint32_t value, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i, ++bitCount) {
        if (bitCount % 8 == 0)
            bytes.push_back(0);
        bytes.back() |= uint8_t(((value >> i) & 1) << bitCount % 8);
    }
    return *this;
}

DeflateWriter& DeflateWriter::Code(uint32_t code, uint32_t length) {
    for (uint32_t i = length; i-- > 0;)
        Bits(code >> i, 1);
    return *this;
}

DeflateWriter& DeflateWriter::AlignToByte() {
    bitCount = uint32_t(bytes.size() * 8);
    return *this;
}

DeflateWriter& DeflateWriter::Bytes(const std::vector<uint8_t>& more) {
    AlignToByte();
    bytes.insert(bytes.end(), more.begin(), more.end());
    bitCount = uint32_t(bytes.size() * 8);
    return *this;
}

DeflateWriter& DeflateWriter::BlockHeader(bool final, uint32_t type) { return Bits(final, 1).Bits(type, 2); }

DeflateWriter& DeflateWriter::StoredBlock(bool final, const std::vector<uint8_t>& stored) {
    BlockHeader(final, 0).AlignToByte();
    const uint32_t length = uint32_t(stored.size());
    return Bits(length, 16).Bits(~length, 16).Bytes(stored);
}

DeflateWriter& DeflateWriter::FixedSymbol(uint32_t symbol) {
    if (symbol < 144)
        return Code(0x30 + symbol, 8);
    if (symbol < 256)
        return Code(0x190 + symbol - 144, 9);
    if (symbol < 280)
        return Code(symbol - 256, 7);
    return Code(0xC0 + symbol - 280, 8);
}

DeflateWriter& DeflateWriter::FixedMatch(uint32_t length, uint32_t distance) {
    const uint32_t lengthSymbol = SymbolOf(LengthBase, length);
    FixedSymbol(257 + lengthSymbol).Bits(length - LengthBase[lengthSymbol], LengthExtra[lengthSymbol]);
    const uint32_t distanceSymbol = SymbolOf(DistanceBase, distance);
    return Code(distanceSymbol, 5).Bits(distance - DistanceBase[distanceSymbol], DistanceExtra[distanceSymbol]);
}

DeflateWriter& DeflateWriter::DynamicHeader(uint32_t literalCodes, uint32_t distanceCodes,
                                            const std::vector<uint8_t>& codeLengthLengths,
                                            const std::vector<LengthSymbol>& lengthSymbols) {
    static constexpr uint8_t Order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    static constexpr uint8_t RepeatBits[] = {2, 3, 7};
    Bits(literalCodes - 257, 5).Bits(distanceCodes - 1, 5).Bits(19 - 4, 4);
    for (const uint8_t symbol : Order)
        Bits(codeLengthLengths[symbol], 3);
    const std::vector<uint32_t> codes = CanonicalCodes(codeLengthLengths);
    for (const LengthSymbol& length : lengthSymbols) {
        Code(codes[length.symbol], codeLengthLengths[length.symbol]);
        if (length.symbol >= 16)
            Bits(length.extra, RepeatBits[length.symbol - 16]);
    }
    return *this;
}

DeflateWriter& DeflateWriter::DynamicHeader(const std::vector<uint8_t>& literalLengths,
                                            const std::vector<uint8_t>& distanceLengths) {
    std::vector<uint8_t> codeLengthLengths(19, 0);
    std::fill(codeLengthLengths.begin(), codeLengthLengths.begin() + 16, 4);
    std::vector<LengthSymbol> symbols;
    for (const uint8_t length : literalLengths)
        symbols.push_back({length, 0});
    for (const uint8_t length : distanceLengths)
        symbols.push_back({length, 0});
    return DynamicHeader(uint32_t(literalLengths.size()), uint32_t(distanceLengths.size()), codeLengthLengths,
                         symbols);
}

std::vector<uint32_t> DeflateWriter::CanonicalCodes(const std::vector<uint8_t>& lengths) {
    uint32_t counts[16] = {}, next[16] = {};
    for (const uint8_t length : lengths)
        ++counts[length];
    counts[0] = 0;
    for (uint32_t bits = 1, code = 0; bits < 16; ++bits) {
        code = (code + counts[bits - 1]) << 1;
        next[bits] = code;
    }
    std::vector<uint32_t> codes(lengths.size(), 0);
    for (size_t symbol = 0; symbol < lengths.size(); ++symbol)
        if (lengths[symbol])
            codes[symbol] = next[lengths[symbol]]++;
    return codes;
}

std::vector<uint8_t> DeflateWriter::Stream(const std::vector<uint8_t>& decoded) const {
    std::vector<uint8_t> stream = bytes;
    const uint32_t adler = Adler32(decoded);
    for (int shift = 24; shift >= 0; shift -= 8)
        stream.push_back(uint8_t(adler >> shift));
    return stream;
}
