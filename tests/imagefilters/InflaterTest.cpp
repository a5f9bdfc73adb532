/*
 * Checks VRSInflater against zlib, which both makes the ordinary streams and judges the odd ones.
 * Streams come from zlib's compressor, from DeflateWriter bit by bit, or from random damage to
 * either. InflateInPieces feeds them to the inflater in input pieces and output rooms of chosen
 * sizes, and the Inflation it returns is compared with the expected bytes. The InflaterResults
 * tests look at the answers of single calls instead, so they set the input and output fields by
 * hand between StartInflater and EndInflater. Refusals and records of VRSFilterMemory are set
 * right before the step they are meant for.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <set>
#include <string>

#include "imagefilters/VRSFilterMemory.h"
#include "imagefilters/VRSInflater.h"
#include "tests/imagefilters/InflaterFeeding.h"
#include "tests/support/ByteEdits.h"
#include "tests/support/DeflateWriter.h"
#include "tests/support/SampleBytes.h"
#include "tests/support/ZlibStreams.h"

namespace {

// Serves as the output room of a call and also as the largest input piece. Data longer than this
// cannot come out of one call, so decoding it has to stop and resume with its state kept.
constexpr uint32_t Room = 32767;

struct Sample {
    const char* name;
    std::vector<uint8_t> bytes;
};

// The first two samples cover a stream without data and one too short for any match. The text, the
// noise and the zeros exceed Room, so they take several calls: 200000 zeros need at least seven,
// since six rooms hold 196602 bytes.
std::vector<Sample> Samples() {
    return {
        {"nothing", {}},
        {"one byte", {'x'}},
        {"text", TextLike(100000, 1)},
        {"picture", PictureScanlines(300, 200, 3, 2)},
        {"noise", NoiseBytes(50000, 3)},
        {"zeros", std::vector<uint8_t>(200000, 0)},
    };
}

struct Compression {
    int level, strategy;
};
// Level 0 yields stored blocks and Z_FIXED keeps zlib from writing dynamic ones, so with the
// default strategy the list reaches the three block types that the first test demands.
// Z_HUFFMAN_ONLY gives literals without matches, and Z_RLE keeps matches to distance one.
constexpr Compression Compressions[] = {{0, Z_DEFAULT_STRATEGY}, {1, Z_DEFAULT_STRATEGY}, {6, Z_DEFAULT_STRATEGY},
                                        {9, Z_DEFAULT_STRATEGY}, {6, Z_FILTERED},         {6, Z_HUFFMAN_ONLY},
                                        {6, Z_RLE},              {6, Z_FIXED},            {9, Z_FIXED}};

std::string Name(const Sample& sample, const Compression& compression) {
    return std::string(sample.name) + ", level " + std::to_string(compression.level) + ", strategy " +
           std::to_string(compression.strategy);
}

// The stream must end exactly at its last byte, so this suits streams with nothing appended. The
// bytes are compared inside EXPECT_TRUE because EXPECT_EQ would try to print both vectors on a
// mismatch; the two sizes are told instead.
void ExpectWhole(const Inflation& inflation, const std::vector<uint8_t>& stream, const std::vector<uint8_t>& data) {
    EXPECT_EQ(inflation.result, InflateEnd);
    EXPECT_FALSE(inflation.overran);
    EXPECT_FALSE(inflation.stalled);
    EXPECT_EQ(inflation.consumed, stream.size());
    EXPECT_TRUE(inflation.bytes == data) << inflation.bytes.size() << " bytes of " << data.size();
}

// The lengths of a code over count symbols, with the lengths given.
std::vector<uint8_t> Lengths(size_t count, const std::vector<std::pair<uint32_t, uint8_t>>& given) {
    // Length 0 marks a symbol as unused, which is what every symbol not given gets. The symbols
    // index the vector unchecked, so each must be below count.
    std::vector<uint8_t> lengths(count, 0);
    for (const auto& [symbol, length] : given)
        lengths[symbol] = length;
    return lengths;
}

// Writes symbols of a dynamic block's literal/length code.
void WriteSymbols(DeflateWriter& writer, const std::vector<uint8_t>& lengths, const std::vector<uint32_t>& symbols) {
    // The codes follow from the lengths alone, so lengths must be the same vector that went into
    // the block's DynamicHeader; with another one the decoder would read different symbols.
    const std::vector<uint32_t> codes = DeflateWriter::CanonicalCodes(lengths);
    for (const uint32_t symbol : symbols)
        writer.Code(codes[symbol], lengths[symbol]);
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Bytes in which each one past the first count repeats the one distance
// before it, as matches make them.
void Repeat(std::vector<uint8_t>& bytes, uint32_t length, uint32_t distance) {
    // The size grows with each byte pushed, so the source moves along with the end and may run
    // into bytes this same loop added: from "x", length 258 and distance 1 give 259 times x. The
    // distance must be from 1 to the size on entry.
    for (uint32_t i = 0; i < length; ++i)
        bytes.push_back(bytes[bytes.size() - distance]);
}

// The decoded bytes are built beside the stream, not taken from a decoder, so that zlib and the
// inflater are both held to them.
struct HandMade {
    const char* name;
    std::vector<uint8_t> stream;
    std::vector<uint8_t> decoded;
};

// Streams of the kinds zlib's compressor does not make, or makes only by
// chance, each with the bytes it decodes to.
std::vector<HandMade> HandMadeStreams() {
    std::vector<HandMade> streams;
    {
        const std::vector<uint8_t> decoded = Bytes("hello");
        streams.push_back({"a stored block", DeflateWriter().StoredBlock(true, decoded).Stream(decoded), decoded});
    }
    streams.push_back({"an empty stored block", DeflateWriter().StoredBlock(true, {}).Stream({}), {}});
    {
        DeflateWriter writer;
        // The first two blocks are not final, so the decoder has to go on from byte-aligned stored
        // data to the bits of a fixed block.
        writer.StoredBlock(false, Bytes("ab")).StoredBlock(false, Bytes("cd")).BlockHeader(true, 1);
        // After the literal e the output is "abcde", so a match of 5 at distance 5 starts at the a
        // of the first stored block and crosses into the second. Symbol 256 ends the block.
        writer.FixedSymbol('e').FixedMatch(5, 5).FixedSymbol(256);
        const std::vector<uint8_t> decoded = Bytes("abcdeabcde");
        streams.push_back({"stored blocks and a fixed one copying from them", writer.Stream(decoded), decoded});
    }
    {
        DeflateWriter writer;
        // 258 is the longest length deflate can code. At distance 1 the match overlaps itself from
        // its second byte on, so copying it as one block of memory would give wrong bytes.
        writer.BlockHeader(true, 1).FixedSymbol('x').FixedMatch(258, 1).FixedSymbol(256);
        streams.push_back({"the longest match", writer.Stream(std::vector<uint8_t>(259, 'x')),
                           std::vector<uint8_t>(259, 'x')});
    }
    {
        // Matches well past the room of one call, one of them reaching
        // 32768 bytes back into what earlier calls wrote.
        DeflateWriter writer;
        writer.BlockHeader(true, 1);
        std::vector<uint8_t> decoded;
        // All 256 byte values come first, so that a copy from a wrong place shows up as a wrong
        // value.
        for (uint32_t i = 0; i < 256; ++i) {
            writer.FixedSymbol(i);
            decoded.push_back(uint8_t(i));
        }
        // 130 matches of 258 bytes add 33540 to the first 256, making 33796. That is past Room and
        // past the 32768 bytes of the window, so the next matches may use the largest distances.
        // Each match is 3 bytes longer than its distance and so overlaps itself.
        for (int i = 0; i < 130; ++i) {
            writer.FixedMatch(258, 255);
            Repeat(decoded, 258, 255);
        }
        // With 33796 bytes written, distance 32768 points at byte 1028, which is the far edge of
        // the window. The second match uses one less, to catch an error of one at that edge.
        writer.FixedMatch(100, 32768).FixedMatch(200, 32767).FixedSymbol(256);
        Repeat(decoded, 100, 32768);
        Repeat(decoded, 200, 32767);
        streams.push_back({"matches across the room and the window", writer.Stream(decoded), decoded});
    }
    {
        // One distance code, of one bit.
        const std::vector<uint8_t> literals = Lengths(258, {{'a', 2}, {'b', 2}, {256, 2}, {257, 2}});
        // Four codes of two bits fill the code exactly. The distance code holds one bit for
        // distance symbol 0 and leaves the other bit value unused, an incomplete code that deflate
        // permits in this one form.
        DeflateWriter writer;
        writer.BlockHeader(true, 2).DynamicHeader(literals, {1});
        WriteSymbols(writer, literals, {'a', 'b', 257});
        // Symbol 257 is a match of length 3, and the single bit 0 after it selects distance 1. The
        // b is thus repeated three times, turning "ab" into "abbbb".
        writer.Code(0, 1);
        WriteSymbols(writer, literals, {256});
        const std::vector<uint8_t> decoded = Bytes("abbbb");
        streams.push_back({"a dynamic block with one distance code", writer.Stream(decoded), decoded});
    }
    {
        // Literals alone: no distance code at all.
        const std::vector<uint8_t> literals = Lengths(257, {{'a', 2}, {'b', 2}, {'c', 2}, {256, 2}});
        // The header still carries one distance length, because its count cannot be zero; a length
        // of 0 there says that no distance code exists.
        DeflateWriter writer;
        writer.BlockHeader(true, 2).DynamicHeader(literals, {0});
        WriteSymbols(writer, literals, {'c', 'a', 'b', 256});
        const std::vector<uint8_t> decoded = Bytes("cab");
        streams.push_back({"a dynamic block without distance codes", writer.Stream(decoded), decoded});
    }
    {
        // Codes of every length from 1 to 15, so that the longer ones are
        // found through subtables, by the careful steps and the fast ones.
        std::vector<std::pair<uint32_t, uint8_t>> given;
        for (uint8_t length = 1; length <= 15; ++length)
            given.push_back({uint32_t('A' + length - 1), length});
        // The lengths 1 to 15 fill all but 1/32768 of the code space, and the end-of-block symbol
        // takes that last part with a second 15-bit code. Without it the code would be incomplete
        // and refused.
        given.push_back({256, 15});
        const std::vector<uint8_t> literals = Lengths(257, given);
        DeflateWriter writer;
        writer.BlockHeader(false, 2).DynamicHeader(literals, {0});
        std::vector<uint32_t> symbols;
        std::vector<uint8_t> decoded;
        for (int round = 0; round < 3; ++round)
            for (uint32_t symbol = 'O'; symbol >= 'A'; --symbol) {
                // Going down from O starts with the longest code. Three rounds of 15 symbols make
                // 45 bytes.
                symbols.push_back(symbol);
                decoded.push_back(uint8_t(symbol));
            }
        symbols.push_back(256);
        WriteSymbols(writer, literals, symbols);
        // The match takes back all 45 bytes of the dynamic block, so it also shows that the output
        // survives the change of tables between blocks.
        writer.BlockHeader(true, 1).FixedMatch(45, 45).FixedSymbol(256);
        Repeat(decoded, 45, 45);
        streams.push_back({"codes of every length, then a fixed block", writer.Stream(decoded), decoded});
    }
    return streams;
}

// Bytes that make no zlib stream, each for a reason of its own.
struct Broken {
    const char* name;
    std::vector<uint8_t> stream;
};

std::vector<uint8_t> Header(uint8_t first, uint8_t flags) {
    // Raises the second byte until the two, read as a big-endian number, divide by 31, as zlib
    // demands. For 0x78 and 0 the number 30720 leaves 30, so 1 is added, giving 0x01. For 0x78 and
    // 0x20 the number 30752 already divides, and the outer remainder turns 31 into 0. At most 30
    // is added, so flags should have their low five bits clear to keep their upper bits.
    const uint8_t second = uint8_t(flags + (31 - (first * 256 + flags) % 31) % 31);
    return {first, second};
}

std::vector<Broken> BrokenStreams() {
    std::vector<Broken> broken;
    // Each call gives a new writer standing just after the header of a final fixed block, so the
    // entries below do not share bits.
    const auto fixed = [] {
        DeflateWriter writer;
        writer.BlockHeader(true, 1);
        return writer;
    };
    // Two codes of one bit make a complete literal/length code, so in the entries using it the
    // distance lengths are the one thing wrong.
    const std::vector<uint8_t> someLiterals = Lengths(257, {{'a', 1}, {256, 1}});
    // A body that decodes to "x", written without a zlib header so that withHeader can put one
    // before it. The header is then the sole reason to refuse these streams.
    std::vector<uint8_t> tail = DeflateWriter(false).StoredBlock(true, Bytes("x")).Stream(Bytes("x"));
    const auto withHeader = [&](std::vector<uint8_t> header) {
        header.insert(header.end(), tail.begin(), tail.end());
        return header;
    };
    broken.push_back({"compression method 7", withHeader(Header(0x77, 0))});
    // The upper four bits of the first byte give the window as a power of two less 8: here 8 + 8 =
    // 16, so 64 KB, where zlib's format ends at 32 KB.
    broken.push_back({"a window of 64 KB", withHeader(Header(0x88, 0))});
    // 0x7802 is 30722, which leaves 1 when divided by 31.
    broken.push_back({"header bytes failing their check", withHeader({0x78, 0x02})});
    // Bit 0x20 of the flags asks for a dictionary. zlib answers Z_NEED_DICT here and not
    // Z_DATA_ERROR, which is why the test accepts either from it.
    broken.push_back({"a preset dictionary", withHeader(Header(0x78, 0x20))});
    broken.push_back({"block type 3", DeflateWriter().BlockHeader(true, 3).Bits(0, 16).Stream({})});
    // The length is 1, so the two bytes after it would have to be 0xFFFE; they are 0.
    broken.push_back(
        {"a stored length without its complement",
         DeflateWriter().BlockHeader(true, 0).AlignToByte().Bits(1, 16).Bits(0, 16).Bytes({'x'}).Stream({})});
    // There is room for two codes of one bit, and this claims nineteen.
    broken.push_back({"an oversubscribed code length code",
                      DeflateWriter()
                          .BlockHeader(true, 2)
                          .DynamicHeader(257, 1, std::vector<uint8_t>(19, 1), {})
                          .Bits(0, 32)
                          .Stream({})});
    // One code of one bit fills half the space. That is allowed for distances but not for the code
    // length code.
    broken.push_back({"an incomplete code length code",
                      DeflateWriter()
                          .BlockHeader(true, 2)
                          .DynamicHeader(257, 1, Lengths(19, {{1, 1}}), {})
                          .Bits(0, 32)
                          .Stream({})});
    // The zero bits behind the header keep a decoder supplied with input, so that it meets the bad
    // lengths and not the end of the stream.
    const auto dynamic = [](const std::vector<uint8_t>& literals, const std::vector<uint8_t>& distances) {
        return DeflateWriter().BlockHeader(true, 2).DynamicHeader(literals, distances).Bits(0, 32).Stream({});
    };
    // The lengths fill 1/2 + 1/4 of the code space, leaving a quarter unused. The next entry
    // claims 3/2 of it.
    broken.push_back({"incomplete literal/length lengths", dynamic(Lengths(257, {{'a', 1}, {256, 2}}), {1})});
    broken.push_back(
        {"oversubscribed literal/length lengths", dynamic(Lengths(257, {{'a', 1}, {'b', 1}, {256, 1}}), {1})});
    broken.push_back({"incomplete distance lengths", dynamic(someLiterals, {2, 2})});
    // A lone distance code may leave space unused when it is one bit long, not when it is two.
    broken.push_back({"one distance code of two bits", dynamic(someLiterals, {2})});
    // The two literals make a complete code, so the missing symbol 256 is the only fault: such a
    // block could never end.
    broken.push_back({"no end-of-block code", dynamic(Lengths(257, {{'a', 1}, {'b', 1}}), {1})});
    // A code length code that has the repeats: 0 to 12 and 16 to 18, four
    // bits each.
    std::vector<uint8_t> repeating = Lengths(19, {{16, 4}, {17, 4}, {18, 4}});
    // Thirteen lengths for 0 to 12 and the three repeats make sixteen codes of four bits, which is
    // exactly complete. A fault in the code length code itself would hide the ones meant below.
    std::fill(repeating.begin(), repeating.begin() + 13, 4);
    broken.push_back({"a repeat with no length before it",
                      DeflateWriter()
                          .BlockHeader(true, 2)
                          .DynamicHeader(257, 1, repeating, {{16, 0}, {18, 127}, {18, 127}})
                          .Bits(0, 32)
                          .Stream({})});
    // The counts ask for 257 + 1 = 258 lengths. Symbol 18 with 127 stands for 11 + 127 = 138
    // zeros, so one length and two such runs reach 277.
    broken.push_back({"a repeat running past the counts",
                      DeflateWriter()
                          .BlockHeader(true, 2)
                          .DynamicHeader(257, 1, repeating, {{1, 0}, {18, 127}, {18, 127}})
                          .Bits(0, 32)
                          .Stream({})});
    // The five-bit field can express 287 codes, but deflate defines 286. In the same way the next
    // entry has 31 distance codes where 30 are defined.
    broken.push_back({"287 literal/length codes",
                      DeflateWriter().BlockHeader(true, 2).DynamicHeader(287, 1, repeating, {}).Bits(0, 32).Stream({})});
    broken.push_back({"31 distance codes",
                      DeflateWriter().BlockHeader(true, 2).DynamicHeader(257, 31, repeating, {}).Bits(0, 32).Stream({})});
    // The fixed code gives 286 and 287 bit patterns to make it complete, yet neither has a
    // meaning, so they must be refused when they are decoded and not when the table is built.
    broken.push_back({"fixed symbol 286", fixed().FixedSymbol(286).Bits(0, 32).Stream({})});
    broken.push_back({"fixed symbol 287", fixed().FixedSymbol(287).Bits(0, 32).Stream({})});
    // Symbol 257 opens a match of length 3, and the distance is written as a raw five-bit code
    // because 30 and 31 stand for no distance.
    broken.push_back({"fixed distance 30", fixed().FixedSymbol('a').FixedSymbol(257).Code(30, 5).Bits(0, 32).Stream({})});
    broken.push_back({"fixed distance 31", fixed().FixedSymbol('a').FixedSymbol(257).Code(31, 5).Bits(0, 32).Stream({})});
    broken.push_back({"a match before anything was written", fixed().FixedMatch(3, 1).Bits(0, 32).Stream({})});
    // One byte has been written and the match reaches two back. The window has room for that
    // distance, so the refusal has to come from counting the bytes written so far.
    broken.push_back(
        {"a distance before the first byte", fixed().FixedSymbol('a').FixedMatch(3, 2).FixedSymbol(256).Stream({})});
    broken.push_back({"a match in a block without distance codes",
                      [] {
                          const std::vector<uint8_t> literals =
                              Lengths(258, {{'a', 2}, {'b', 2}, {256, 2}, {257, 2}});
                          DeflateWriter writer;
                          writer.BlockHeader(true, 2).DynamicHeader(literals, {0});
                          WriteSymbols(writer, literals, {'a', 257});
                          return writer.Bits(0, 32).Stream({});
                      }()});
    // Bit 0 is the assigned distance code, as in the valid stream with one distance code; bit 1
    // belongs to nothing and must be noticed at the match.
    broken.push_back({"the unused half of a one-bit distance code",
                      [] {
                          const std::vector<uint8_t> literals =
                              Lengths(258, {{'a', 2}, {'b', 2}, {256, 2}, {257, 2}});
                          DeflateWriter writer;
                          writer.BlockHeader(true, 2).DynamicHeader(literals, {1});
                          WriteSymbols(writer, literals, {'a', 'b', 257});
                          return writer.Code(1, 1).Bits(0, 32).Stream({});
                      }()});
    return broken;
}

} // namespace

TEST(InflaterAgainstZlib, DecodesWhatZlibWritesAtEveryLevelAndStrategy) {
    std::set<int> blockTypes;
    for (const Sample& sample : Samples())
        for (const Compression& compression : Compressions) {
            SCOPED_TRACE(Name(sample, compression));
            const std::vector<uint8_t> stream = Compressed(sample.bytes, compression.level, compression.strategy);
            ASSERT_FALSE(stream.empty());
            // zlib has to read its own stream back first, so that a fault in the helpers is not
            // blamed on the inflater.
            ASSERT_TRUE(Inflated(stream).bytes == sample.bytes);
            blockTypes.insert(FirstBlockType(stream));
            ExpectWhole(InflateInPieces(stream, Room, Room), stream, sample.bytes);
        }
    // Fails if the samples and settings ever stop producing stored, fixed and dynamic first
    // blocks, since the comparisons above would then cover less than they claim.
    EXPECT_EQ(blockTypes, (std::set<int>{0, 1, 2}));
}

// With one byte for each piece, the input can run out inside any header field, code or extra bits,
// and the inflater must carry the partial bits over to the next call.
TEST(InflaterAgainstZlib, DecodesTheSameFedOneByteAtATime) {
    for (const Sample& sample : Samples())
        for (const Compression& compression : Compressions) {
            SCOPED_TRACE(Name(sample, compression));
            const std::vector<uint8_t> stream = Compressed(sample.bytes, compression.level, compression.strategy);
            ExpectWhole(InflateInPieces(stream, 1, Room), stream, sample.bytes);
        }
}

TEST(InflaterAgainstZlib, ResumesExactlyWhereTheOutputRoomRanOut) {
    const std::vector<uint8_t> text = TextLike(120000, 4);
    const std::vector<uint8_t> picture = PictureScanlines(200, 100, 4, 5);
    const std::vector<uint8_t> noise = NoiseBytes(40000, 6);
    // The cases refer to the vectors above and do not copy them, so those must outlive the array.
    const struct {
        const std::vector<uint8_t>& data;
        int level;
    } cases[] = {{text, 9}, {picture, 6}, {noise, 0}, {text, 1}};
    for (const auto& [data, level] : cases)
        for (const uint32_t room : {1u, 7u, 257u, 258u, 300u, 4096u, Room})
            for (const uint32_t piece : {1u, 13u, Room}) {
                SCOPED_TRACE("level " + std::to_string(level) + ", room " + std::to_string(room) + ", pieces of " +
                             std::to_string(piece));
                const std::vector<uint8_t> stream = Compressed(data, level, Z_DEFAULT_STRATEGY);
                ExpectWhole(InflateInPieces(stream, piece, room), stream, data);
            }
}

TEST(InflaterHandMade, DecodesBlocksZlibDoesNotWrite) {
    for (const HandMade& made : HandMadeStreams()) {
        SCOPED_TRACE(made.name);
        // zlib judges the hand-made stream first, so a mistake in writing it stops the test before
        // the inflater is tried.
        const ZlibReading zlib = Inflated(made.stream);
        ASSERT_EQ(zlib.status, Z_STREAM_END);
        ASSERT_TRUE(zlib.bytes == made.decoded);
        for (const uint32_t room : {1u, 3u, Room})
            for (const uint32_t piece : {1u, 2u, Room}) {
                SCOPED_TRACE("room " + std::to_string(room) + ", pieces of " + std::to_string(piece));
                ExpectWhole(InflateInPieces(made.stream, piece, room), made.stream, made.decoded);
            }
    }
}

TEST(InflaterHandMade, RefusesInvalidStreamsAsZlibDoes) {
    for (const Broken& broken : BrokenStreams()) {
        SCOPED_TRACE(broken.name);
        const int zlib = Inflated(broken.stream).status;
        EXPECT_TRUE(zlib == Z_DATA_ERROR || zlib == Z_NEED_DICT) << zlib;
        // Fed whole and byte by byte, a fault must give the same answer; running out of input must
        // not hide it.
        for (const uint32_t piece : {1u, Room}) {
            const Inflation inflation = InflateInPieces(broken.stream, piece, Room);
            EXPECT_EQ(inflation.result, InflateCorrupt) << "pieces of " << piece;
            EXPECT_FALSE(inflation.overran);
        }
    }
}

TEST(InflaterResults, NoInputBufferIsRefused) {
    VRSInflater inflater;
    // The input is left as StartInflater set it, and the first call below relies on that being no
    // buffer.
    ASSERT_TRUE(StartInflater(inflater));
    uint8_t out[16];
    inflater.output = out;
    inflater.outputRoom = sizeof out;
    EXPECT_EQ(InflateData(inflater), InflateNoInput);
    // A valid zlib header, so the refusal that follows can come only from the missing output
    // buffer, which is told by the same result.
    const uint8_t in[2] = {0x78, 0x01};
    inflater.input = in;
    inflater.inputAvailable = 2;
    inflater.output = nullptr;
    EXPECT_EQ(InflateData(inflater), InflateNoInput);
    EndInflater(inflater);
}

TEST(InflaterResults, InputEndingInTheHeaderOrTrailerIsCutShort) {
    const std::vector<uint8_t> data = TextLike(1000, 7);
    const std::vector<uint8_t> stream = Compressed(data, 6, Z_DEFAULT_STRATEGY);
    // Stopping after each of these many bytes leaves the stream in its
    // header, in its blocks, or in its trailer.
    const struct {
        // The header is 2 bytes long and the trailer 4. With 2 bytes given the header is complete,
        // so a call without input still answers InflateProgress; at size - 4 the blocks are done
        // and the trailer is awaited, so it answers InflateCutShort.
        size_t given;
        VRSInflateResult then;
    } cases[] = {{0, InflateCutShort},
                 {1, InflateCutShort},
                 {2, InflateProgress},
                 {stream.size() / 2, InflateProgress},
                 {stream.size() - 4, InflateCutShort},
                 {stream.size() - 1, InflateCutShort}};
    for (const auto& [given, then] : cases) {
        SCOPED_TRACE(given);
        VRSInflater inflater;
        ASSERT_TRUE(StartInflater(inflater));
        std::vector<uint8_t> out(Room);
        inflater.input = stream.data();
        inflater.inputAvailable = uint32_t(given);
        inflater.output = out.data();
        inflater.outputRoom = Room;
        // With nothing given, the call below is already the one without input.
        if (given) {
            EXPECT_EQ(InflateData(inflater), InflateProgress);
        }
        EXPECT_EQ(inflater.inputAvailable, 0u);
        // A fresh room makes sure the second call is short of input and not of space.
        inflater.outputRoom = Room;
        inflater.output = out.data();
        EXPECT_EQ(InflateData(inflater), then);
        EndInflater(inflater);
    }
}

TEST(InflaterResults, EndIsToldByTheCallTakingTheLastTrailerByteAndEveryCallAfter) {
    const std::vector<uint8_t> data = TextLike(5000, 8);
    std::vector<uint8_t> stream = Compressed(data, 6, Z_DEFAULT_STRATEGY);
    const size_t length = stream.size();
    stream.insert(stream.end(), {1, 2, 3});
    VRSInflater inflater;
    ASSERT_TRUE(StartInflater(inflater));
    std::vector<uint8_t> out(Room);
    inflater.input = stream.data();
    // One byte short of the whole stream, so the data can be complete while the checksum is not.
    inflater.inputAvailable = uint32_t(length - 1);
    inflater.output = out.data();
    inflater.outputRoom = Room;
    EXPECT_EQ(InflateData(inflater), InflateProgress);
    EXPECT_EQ(Room - inflater.outputRoom, data.size());
    // The last trailer byte and the three appended ones. The input pointer is not set again,
    // because the first call moved it forward. totalIn then shows that the appended bytes were
    // left alone.
    inflater.inputAvailable = 4;
    EXPECT_EQ(InflateData(inflater), InflateEnd);
    EXPECT_EQ(inflater.totalIn, length);
    // Each later call takes one byte more, and none once there are none.
    for (uint32_t left : {2u, 1u, 0u, 0u}) {
        EXPECT_EQ(InflateData(inflater), InflateEnd);
        EXPECT_EQ(inflater.inputAvailable, left);
    }
    EXPECT_EQ(Room - inflater.outputRoom, data.size());
    EndInflater(inflater);
}

TEST(InflaterResults, NoMemoryForTheWindowOrATableIsToldAsSuch) {
    VRSInflater refused;
    // Refuses the very next request and no other, so StartInflater fails here and succeeds in the
    // loop below.
    VRSFilterMemory::RefuseOneAfter(0);
    EXPECT_FALSE(StartInflater(refused));
    // Fixed and dynamic blocks each build their tables on the way.
    for (const int strategy : {Z_FIXED, Z_DEFAULT_STRATEGY}) {
        const std::vector<uint8_t> stream = Compressed(TextLike(3000, 10), 6, strategy);
        VRSInflater inflater;
        ASSERT_TRUE(StartInflater(inflater));
        std::vector<uint8_t> out(Room);
        inflater.input = stream.data();
        inflater.inputAvailable = uint32_t(stream.size());
        inflater.output = out.data();
        inflater.outputRoom = Room;
        // Set after StartInflater has its window, so that the refusal falls on the first table
        // built inside InflateData.
        VRSFilterMemory::RefuseOneAfter(0);
        EXPECT_EQ(InflateData(inflater), InflateNoMemory) << strategy;
        EndInflater(inflater);
    }
}

TEST(InflaterResults, CorruptStaysCorrupt) {
    const std::vector<uint8_t> stream = DeflateWriter().BlockHeader(true, 3).Bits(0, 32).Stream({});
    VRSInflater inflater;
    ASSERT_TRUE(StartInflater(inflater));
    uint8_t out[16];
    inflater.input = stream.data();
    inflater.inputAvailable = uint32_t(stream.size());
    inflater.output = out;
    inflater.outputRoom = sizeof out;
    EXPECT_EQ(InflateData(inflater), InflateCorrupt);
    // The first call may have moved the input on, so this answer has to come from kept state and
    // not from reading the bad block type again.
    EXPECT_EQ(InflateData(inflater), InflateCorrupt);
    EndInflater(inflater);
}

// Damaged streams of every kind of block: whatever the damage, the inflater
// ends without overrunning its room, standing still or asking for more
// memory than its window, and whatever it
// decodes before it stops agrees with zlib's reading of the same bytes.
TEST(InflaterMutations, DamagedStreamsEndCleanly) {
    std::vector<std::vector<uint8_t>> valid;
    const std::vector<uint8_t> text = TextLike(6000, 9);
    for (const Compression& compression : Compressions)
        valid.push_back(Compressed(text, compression.level, compression.strategy));
    for (const HandMade& made : HandMadeStreams())
        valid.push_back(made.stream);
    // A fixed seed makes the damage the same on every run, so the round number in the trace is
    // enough to repeat a failure.
    std::mt19937 random(43);
    const std::vector<uint8_t> favourites = {0x00, 0xFF, 0x01, 0x80, 0x7F, 0x78, 0x9C};
    for (int round = 0; round < 3000; ++round) {
        const std::vector<uint8_t> stream = Mutated(valid[round % valid.size()], random, favourites, 8);
        SCOPED_TRACE(round);
        VRSFilterMemory::ForgetRequests();
        // Two rounds of three are fed in large pieces, the others in pieces of 1 to 7 bytes: round
        // 9 gives 1 + 9 % 7 = 3.
        const Inflation inflation = InflateInPieces(stream, round % 3 ? Room : 1 + round % 7, Room);
        ASSERT_FALSE(inflation.overran);
        ASSERT_FALSE(inflation.stalled);
        // Nothing but the window and tables of a code's size.
        ASSERT_LE(VRSFilterMemory::LargestRequest(), int64_t(VRSInflater::WindowSize));
        const ZlibReading zlib = Inflated(stream);
        // The two decoders may stop at different points after the damage, so just the part both
        // have written is compared. When zlib reaches the end, the check below asks for equal
        // length too.
        const size_t agreed = std::min(inflation.bytes.size(), zlib.bytes.size());
        ASSERT_TRUE(std::equal(zlib.bytes.begin(), zlib.bytes.begin() + agreed, inflation.bytes.begin()));
        if (zlib.status == Z_STREAM_END) {
            ASSERT_TRUE(inflation.bytes == zlib.bytes);
        }
    }
}
