/*
 * Checks the decoding tables built from Huffman code lengths. Look plays the decoder, walking from
 * the root table through a link if there is one, while the canonical codes come from
 * DeflateWriter, so builder and checker do not share their code assignment. The tests cover
 * literals, lengths and distances, the sets of lengths that must be refused, and the unused codes
 * of an incomplete set. Every table built is given back with FreeHuffmanTable.
 */
#include <gtest/gtest.h>

#include <random>

#include "imagefilters/VRSHuffmanTable.h"
#include "tests/support/DeflateWriter.h"

namespace {

using Entry = VRSHuffmanTable::Entry;

// The entry the table gives for a code as the stream holds it, first bit
// lowest, followed by zero bits.
Entry Look(const VRSHuffmanTable& table, uint32_t code, uint32_t length) {
    // Canonical codes are written highest bit first but the stream is read lowest bit first, so
    // the code is reversed: 011 of length 3 becomes 110, which is 6.
    uint32_t bits = 0;
    for (uint32_t i = 0; i < length; ++i)
        bits |= ((code >> (length - 1 - i)) & 1) << i;
    // The low rootBits bits index the root table. A shorter code finds zeros above it, which works
    // because the builder must repeat its entry for every filling.
    const Entry entry = table.entries[bits & ((1u << table.rootBits) - 1)];
    if (entry.Type() != Entry::Link)
        return entry;
    // For a link, value is where the second table starts and Count() the number of bits that index
    // it, taken from just above the root bits.
    return table.entries[entry.value + ((bits >> table.rootBits) & ((1u << entry.Count()) - 1))];
}

// The lengths of the fixed code of deflate: 8 bits for 0 to 143 and 280 to 287, 9 for 144 to 255,
// 7 for 256 to 279. They fill the code space exactly: 152/256 + 112/512 + 24/128 = 1.
std::vector<uint8_t> FixedLiteralLengths() {
    std::vector<uint8_t> lengths(288, 8);
    std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
    std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
    return lengths;
}

// A complete code over count symbols with lengths up to 15, made by
// splitting a random leaf of the code tree until there are enough.
std::vector<uint8_t> RandomCompleteLengths(size_t count, std::mt19937& random) {
    // Two codes of one bit already form a complete code, and each split keeps it so: a leaf of
    // length n becomes two of n + 1. Splitting the first leaf of {1, 1} gives {2, 1, 2}, and 1/4 +
    // 1/2 + 1/4 = 1. The count must be at least 2.
    std::vector<uint8_t> lengths = {1, 1};
    while (lengths.size() < count) {
        const size_t leaf = random() % lengths.size();
        // A leaf of 15 bits cannot go deeper, so another is drawn. For the counts used here a
        // shorter leaf is always left, so the loop ends.
        if (lengths[leaf] == 15)
            continue;
        ++lengths[leaf];
        lengths.push_back(lengths[leaf]);
    }
    // Mixes the lengths over the symbols, so that code order and symbol order differ.
    std::shuffle(lengths.begin(), lengths.end(), random);
    return lengths;
}

VRSInflateResult Build(const std::vector<uint8_t>& lengths, VRSHuffmanTable::Alphabet alphabet) {
    VRSHuffmanTable table;
    const VRSInflateResult result = BuildHuffmanTable(table, alphabet, lengths.data(), uint32_t(lengths.size()));
    // Runs after a refused build as well, so FreeHuffmanTable must accept the table in whatever
    // state the builder left it.
    FreeHuffmanTable(table);
    return result;
}

} // namespace

TEST(HuffmanTable, EverySymbolIsFoundByItsCode) {
    // A fixed seed, so a failing code comes up again on the next run.
    std::mt19937 random(42);
    std::vector<std::vector<uint8_t>> codes = {FixedLiteralLengths()};
    // Gives 2 to 256 symbols, so the random codes hold literals alone; end of block and the
    // lengths are reached by the fixed code.
    for (int i = 0; i < 20; ++i)
        codes.push_back(RandomCompleteLengths(2 + random() % 255, random));
    for (const std::vector<uint8_t>& lengths : codes) {
        VRSHuffmanTable table;
        ASSERT_EQ(BuildHuffmanTable(table, VRSHuffmanTable::LiteralsAndLengths, lengths.data(),
                                    uint32_t(lengths.size())),
                  InflateProgress);
        const std::vector<uint32_t> canonical = DeflateWriter::CanonicalCodes(lengths);
        for (uint32_t symbol = 0; symbol < lengths.size(); ++symbol) {
            SCOPED_TRACE(symbol);
            const Entry entry = Look(table, canonical[symbol], lengths[symbol]);
            // The full code length, even when the entry was reached through a link: the bits of
            // the root step are included.
            EXPECT_EQ(entry.bits, lengths[symbol]);
            if (symbol < 256) {
                EXPECT_EQ(entry.Type(), Entry::Literal);
                EXPECT_EQ(entry.value, symbol);
            } else if (symbol == 256) {
                EXPECT_EQ(entry.Type(), Entry::EndOfBlock);
            }
        }
        FreeHuffmanTable(table);
        EXPECT_EQ(table.entries, nullptr);
    }
}

TEST(HuffmanTable, LengthsAndDistancesCarryTheirBasesAndExtraBits) {
    VRSHuffmanTable literals, distances;
    const std::vector<uint8_t> fixed = FixedLiteralLengths();
    ASSERT_EQ(BuildHuffmanTable(literals, VRSHuffmanTable::LiteralsAndLengths, fixed.data(), 288), InflateProgress);
    // With 32 codes of 5 bits each, the canonical code equals the symbol, which is why Look takes
    // the distance symbol directly below.
    const std::vector<uint8_t> five(32, 5);
    ASSERT_EQ(BuildHuffmanTable(distances, VRSHuffmanTable::Distances, five.data(), 32), InflateProgress);
    const std::vector<uint32_t> codes = DeflateWriter::CanonicalCodes(fixed);
    // The low bits of kind give the number of extra bits to add to the base: 265 has one, for
    // lengths 11 and 12. Symbols 286 and 287 have codes, needed to complete the set, but stand for
    // no length.
    const struct {
        uint32_t symbol;
        uint8_t kind;
        uint16_t base;
    } lengthCases[] = {{257, Entry::Base, 3},     {264, Entry::Base, 10},     {265, Entry::Base | 1, 11},
                       {284, Entry::Base | 5, 227}, {285, Entry::Base, 258}, {286, Entry::Invalid, 0},
                       {287, Entry::Invalid, 0}};
    for (const auto& [symbol, kind, base] : lengthCases) {
        const Entry entry = Look(literals, codes[symbol], fixed[symbol]);
        EXPECT_EQ(entry.kind, kind) << symbol;
        EXPECT_EQ(entry.value, base) << symbol;
    }
    // Symbol 29 reaches the farthest distance: 24577 plus 13 extra bits, at most 8191, is 32768.
    // Symbols 30 and 31 have codes but no distance.
    const struct {
        uint32_t symbol;
        uint8_t kind;
        uint16_t base;
    } distanceCases[] = {{0, Entry::Base, 1},           {4, Entry::Base | 1, 5}, {29, Entry::Base | 13, 24577},
                         {30, Entry::Invalid, 0},       {31, Entry::Invalid, 0}};
    for (const auto& [symbol, kind, base] : distanceCases) {
        const Entry entry = Look(distances, symbol, 5);
        EXPECT_EQ(entry.kind, kind) << symbol;
        EXPECT_EQ(entry.value, base) << symbol;
    }
    FreeHuffmanTable(literals);
    FreeHuffmanTable(distances);
}

TEST(HuffmanTable, LengthsThatMakeNoCodeAreRefused) {
    using Alphabet = VRSHuffmanTable::Alphabet;
    // Each length n takes 1/2^n of the code space, which must add up to 1: {1, 1, 2} makes 5/4 and
    // {1, 2} only 3/4. Distances get two exceptions, a single code of one bit and no code at all;
    // the same sets are refused for literals. Lengths above 15 and more than 288 symbols are
    // refused too.
    const struct {
        const char* name;
        std::vector<uint8_t> lengths;
        Alphabet alphabet;
        VRSInflateResult result;
    } cases[] = {
        {"complete", {2, 2, 2, 2}, VRSHuffmanTable::LiteralsAndLengths, InflateProgress},
        {"oversubscribed", {1, 1, 2}, VRSHuffmanTable::LiteralsAndLengths, InflateCorrupt},
        {"incomplete", {1, 2}, VRSHuffmanTable::LiteralsAndLengths, InflateCorrupt},
        {"one literal/length symbol", {0, 1}, VRSHuffmanTable::LiteralsAndLengths, InflateCorrupt},
        {"no literal/length symbol", {0, 0}, VRSHuffmanTable::LiteralsAndLengths, InflateCorrupt},
        {"one distance of one bit", {0, 0, 1}, VRSHuffmanTable::Distances, InflateProgress},
        {"one distance of two bits", {0, 2}, VRSHuffmanTable::Distances, InflateCorrupt},
        {"no distance", {0, 0, 0}, VRSHuffmanTable::Distances, InflateProgress},
        {"incomplete distances", {1, 2}, VRSHuffmanTable::Distances, InflateCorrupt},
        {"one code length symbol", {1}, VRSHuffmanTable::CodeLengths, InflateCorrupt},
        {"a length of 16", {1, 16}, VRSHuffmanTable::CodeLengths, InflateCorrupt},
        {"289 symbols", std::vector<uint8_t>(289, 9), VRSHuffmanTable::LiteralsAndLengths, InflateCorrupt},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Build(test.lengths, test.alphabet), test.result) << test.name;
}

TEST(HuffmanTable, TheGapsOfAnIncompleteCodeAreInvalidAndTakeNoBits) {
    VRSHuffmanTable table;
    // Symbol 1 alone has a code, the single bit 0, so the bit 1 belongs to no symbol.
    const uint8_t lengths[] = {0, 1};
    ASSERT_EQ(BuildHuffmanTable(table, VRSHuffmanTable::Distances, lengths, 2), InflateProgress);
    EXPECT_EQ(Look(table, 0, 1).value, 2);
    EXPECT_EQ(Look(table, 1, 1).Type(), Entry::Invalid);
    // Zero bits, so a decoder that meets the gap consumes nothing for it; an invalid symbol that
    // does have a code, such as 286, keeps its length.
    EXPECT_EQ(Look(table, 1, 1).bits, 0);
    FreeHuffmanTable(table);
}
