#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "graphics/VRSDib.h"
#include "media/KTAVI.h"
#include "media/KTAVIStructure.h"
#include "tests/support/AviLibrary.h"
#include "tests/support/AviWriter.h"
#include "tests/support/ByteEdits.h"
#include "tests/support/TempFile.h"

namespace {

using AviStructure = AviLibraryTest;

// Two 2 x 2 8-bit frames, their pixels 1 and 0, and 8-bit sound in the chunks.
AviWriter TwoFrames(const std::vector<std::vector<uint8_t>>& sound) {
    AviWriter writer;
    writer.Video(AviVideoFormat(2, 2, 8, {{0, 0, 0, 0}, {1, 1, 1, 0}}), {AviFrame(2, 2, 8, 1), AviFrame(2, 2, 8, 0)}, 15, 1)
        .Audio(PcmFormat(1, 8000, 8), sound);
    return writer;
}

// Two frames and a little sound.
std::vector<uint8_t> Valid() { return TwoFrames({std::vector<uint8_t>(800, 0x80)}).Build(); }

// Where the four characters first stand in the file, from the offset on.
size_t TagAt(const std::vector<uint8_t>& bytes, const std::string& tag, size_t from = 0) {
    const auto found = std::search(bytes.begin() + ptrdiff_t(from), bytes.end(), tag.begin(), tag.end());
    if (found == bytes.end())
        throw std::runtime_error("no " + tag + " in the file");
    return size_t(found - bytes.begin());
}

// The field at that distance behind the tag.
std::vector<uint8_t> WithBehind(const std::vector<uint8_t>& bytes, const std::string& tag, ptrdiff_t distance,
                                uint32_t value) {
    return With32(bytes, size_t(ptrdiff_t(TagAt(bytes, tag)) + distance), value);
}

std::vector<uint8_t> Renamed(const std::vector<uint8_t>& bytes, const std::string& tag, const std::string& name) {
    std::vector<uint8_t> renamed = bytes;
    std::copy(name.begin(), name.end(), renamed.begin() + ptrdiff_t(TagAt(bytes, tag)));
    return renamed;
}

bool Walks(const std::vector<uint8_t>& bytes) {
    const TempFile file(bytes, ".avi");
    KTAVIStructure structure;
    return structure.Walk(file.Path().c_str());
}

// The walk refuses the file, and so the decoder does not open it.
void ExpectRefused(const std::vector<uint8_t>& bytes) {
    EXPECT_FALSE(Walks(bytes));
    const TempFile file(bytes, ".avi");
    KTAVI avi;
    EXPECT_FALSE(avi.Open(file.Path().c_str(), 24));
}

// The bytes of the chunks, one after the other.
std::vector<uint8_t> Joined(const std::vector<std::vector<uint8_t>>& chunks) {
    std::vector<uint8_t> joined;
    for (const std::vector<uint8_t>& chunk : chunks)
        joined.insert(joined.end(), chunk.begin(), chunk.end());
    return joined;
}

// The file walks, opens, and gives TwoFrames' frames and all its sound.
TEST_F(AviStructure, AWholeFileWalksAndOpens) {
    // Each "rec " list holds a frame and a sound chunk, the first an odd one,
    // padded inside its list.
    const std::vector<std::vector<uint8_t>> records = {std::vector<uint8_t>(401, 0x10),
                                                       std::vector<uint8_t>(400, 0x20)};
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> sound;
    } cases[] = {
        {"frames, then the sound", Valid(), std::vector<uint8_t>(800, 0x80)},
        {"interleaved in rec lists", TwoFrames(records).Interleaved().Build(), Joined(records)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFile file(c.bytes, ".avi");
        KTAVIStructure structure;
        EXPECT_TRUE(structure.Walk(file.Path().c_str()));
        EXPECT_EQ(structure.GetFileSize(), c.bytes.size());
        KTAVI avi;
        ASSERT_TRUE(avi.Open(file.Path().c_str(), 24));
        int32_t count = 0, micros = 0;
        avi.GetTiming(count, micros);
        EXPECT_EQ(count, 2);
        for (int32_t i = 0; i < 2; ++i) {
            int32_t ms = 0;
            ASSERT_TRUE(avi.GetFrame(i, ms)) << "frame " << i;
            EXPECT_EQ(*avi.GetDIB()->PixelAddress(1, 1), 1 - i) << "frame " << i;
        }
        ASSERT_EQ(avi.GetAudioLength(), c.sound.size());
        std::vector<uint8_t> read(c.sound.size() + 10);
        uint32_t bytes = uint32_t(read.size());
        ASSERT_TRUE(avi.ReadAudio(0, read.data(), bytes));
        ASSERT_EQ(bytes, c.sound.size());
        EXPECT_TRUE(std::equal(c.sound.begin(), c.sound.end(), read.begin()));
    }
}

TEST_F(AviStructure, ADamagedStructureIsRefusedBeforeTheLibraryReadsIt) {
    const std::vector<uint8_t> valid = Valid();
    const size_t index = TagAt(valid, "idx1");
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"RIFF size past the file", With32(valid, 4, uint32_t(valid.size()))},
        {"not AVI", Renamed(valid, "AVI ", "WAVE")},
        {"header list size 0xFFFFFFFF", WithBehind(valid, "hdrl", -4, 0xFFFFFFFF)},
        {"main header size 0xFFFFFFFF", WithBehind(valid, "avih", 4, 0xFFFFFFFF)},
        {"main header cut to 40 bytes", WithBehind(valid, "avih", 4, 40)},
        {"stream list past the header list", WithBehind(valid, "strl", -4, 0x1000)},
        {"stream header size 0xFFFFFFFF", WithBehind(valid, "strh", 4, 0xFFFFFFFF)},
        {"no stream format", Renamed(valid, "strf", "JUNK")},
        {"two stream headers in a list", Renamed(valid, "strf", "strh")},
        {"three streams counted, two stored", WithBehind(valid, "avih", 8 + 24, 3)},
        {"no streams counted", WithBehind(valid, "avih", 8 + 24, 0)},
        {"no movie list", Renamed(valid, "movi", "mov_")},
        {"a movie chunk past its list", WithBehind(valid, "00db", 4, 0x10000)},
        {"no index", Renamed(valid, "idx1", "JUNK")},
        {"the index cut", Cut(valid, index + 8 + 20)},
        {"an index entry past the movie list", With32(valid, index + 8 + 8, 0x10000)},
        {"an index entry longer than its chunk's room", With32(valid, index + 8 + 12, 0x10000)},
        {"an index entry of a third stream", With16(valid, index + 8, uint16_t('0' | '2' << 8))},
        {"a stream without index entries", Renamed(Renamed(valid, "01wb", "00db"), "01wb", "00db")},
        {"an index entry of no stream", With16(valid, index + 8, uint16_t('x' | 'y' << 8))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefused(c.bytes);
    }
}

// Two 96-byte frames (8 x 12 at 8 bits) and 800 bytes of 8-bit sound: index
// entries 0 and 1 are the frames', 2 the sound's.
std::vector<uint8_t> NinetySixByteFrames() {
    AviWriter writer;
    writer.Video(AviVideoFormat(8, 12, 8, {{0, 0, 0, 0}, {1, 1, 1, 0}}), {AviFrame(8, 12, 8, 1), AviFrame(8, 12, 8, 0)},
                 15, 1)
        .Audio(PcmFormat(1, 8000, 8), {std::vector<uint8_t>(800, 0x80)});
    return writer.Build();
}

// Where the index entry starts, and its fields.
size_t EntryAt(const std::vector<uint8_t>& bytes, size_t entry) { return TagAt(bytes, "idx1") + 8 + 16 * entry; }
constexpr size_t EntryOffset = 8, EntrySize = 12;

uint32_t Load32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

std::vector<uint8_t> WithEntryId(std::vector<uint8_t> bytes, size_t entry, const std::string& id) {
    std::copy(id.begin(), id.end(), bytes.begin() + ptrdiff_t(EntryAt(bytes, entry)));
    return bytes;
}

std::vector<uint8_t> WithEntriesSwapped(std::vector<uint8_t> bytes, size_t one, size_t other) {
    std::swap_ranges(bytes.begin() + ptrdiff_t(EntryAt(bytes, one)), bytes.begin() + ptrdiff_t(EntryAt(bytes, one + 1)),
                     bytes.begin() + ptrdiff_t(EntryAt(bytes, other)));
    return bytes;
}

// The library reads a chunk by the size its index entry gives and takes it
// for the stream the entry names: an entry that the chunk's own header
// contradicts is refused, though it stays inside the movie list. The
// library counts offsets from the movie list so that the first entry's
// chunk is the list's first, and the headers are read where it reads them.
TEST_F(AviStructure, AnIndexEntryUnlikeTheChunkItPointsAtIsRefused) {
    const std::vector<uint8_t> valid = NinetySixByteFrames();
    ASSERT_TRUE(Walks(valid));
    const size_t firstFrame = EntryAt(valid, 0), secondFrame = EntryAt(valid, 1), sound = EntryAt(valid, 2);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a frame's entry of 256 bytes, its chunk's header 96", With32(valid, firstFrame + EntrySize, 256)},
        {"a frame's entry of 64 bytes, its chunk's header 96", With32(valid, secondFrame + EntrySize, 64)},
        {"a sound entry a byte shorter than its chunk", With32(valid, sound + EntrySize, 799)},
        {"a frame's entry naming a compressed frame", WithEntryId(valid, 0, "00dc")},
        {"the sound's entry at a frame's chunk",
         With32(With32(valid, sound + EntryOffset, Load32(valid, secondFrame + EntryOffset)), sound + EntrySize, 96)},
        {"a frame's entry two bytes into its chunk",
         With32(valid, secondFrame + EntryOffset, Load32(valid, secondFrame + EntryOffset) + 2)},
        {"the sound's entry first, its chunk the movie list's last", WithEntriesSwapped(valid, 0, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefused(c.bytes);
    }
}

// The sound chunk, the movie list's last, holds at its middle the bytes of a
// chunk header whose size reaches `overrun` bytes past the list's end; the
// sound's index entry points at it. The chunk headers the index names all
// agree with it: only where the entry ends tells it from a whole one.
std::vector<uint8_t> AnEntryReachingPastTheMovieList(uint32_t overrun) {
    constexpr size_t SoundBytes = 800, Inside = 400, Header = 8;
    std::vector<uint8_t> sound(SoundBytes, 0x80);
    const uint32_t size = uint32_t(SoundBytes - Inside - Header + overrun);
    const std::vector<uint8_t> header = {'0', '1', 'w', 'b', uint8_t(size), uint8_t(size >> 8), 0, 0};
    std::copy(header.begin(), header.end(), sound.begin() + Inside);
    AviWriter writer;
    writer.Video(AviVideoFormat(2, 2, 8, {{0, 0, 0, 0}}), {AviFrame(2, 2, 8, 0)}, 15, 1)
        .Audio(PcmFormat(1, 8000, 8), {sound});
    const std::vector<uint8_t> bytes = writer.Build();
    const size_t entry = EntryAt(bytes, 1);
    return With32(With32(bytes, entry + EntryOffset, uint32_t(Load32(bytes, entry + EntryOffset) + Header + Inside)),
                  entry + EntrySize, size);
}

TEST_F(AviStructure, AnIndexEntryReachingPastTheMovieListByAnyBytesIsRefused) {
    EXPECT_TRUE(Walks(AnEntryReachingPastTheMovieList(0)));
    for (uint32_t overrun = 1; overrun <= 8; ++overrun) {
        SCOPED_TRACE(testing::Message() << overrun << " bytes past");
        ExpectRefused(AnEntryReachingPastTheMovieList(overrun));
    }
}

// The library makes a table of 16-byte entries for a stream counted in
// chunks, as many as its header's length says, sized in 32 bits: a length
// of 2^28 or more wraps it, and the library writes its index past it. A
// sound's chunks are counted in blocks of its alignment; without one it too
// is counted in chunks. A length that the index does not fill but the table
// holds is the library's to cut short.
TEST_F(AviStructure, AStreamLongerThanTheLibrarysTableCanCountIsRefused) {
    constexpr size_t BlockAlign = 12, StreamLength = 32;
    const std::vector<uint8_t> valid = Valid();
    const size_t videoLength = TagAt(valid, "vids") + StreamLength;
    const size_t soundLength = TagAt(valid, "auds") + StreamLength;
    const size_t soundFormat = TagAt(valid, "strf", TagAt(valid, "auds")) + 8;
    const std::vector<uint8_t> noAlignment = With16(valid, soundFormat + BlockAlign, 0);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool walks;
    } cases[] = {
        {"a video of 0x80000000 frames", With32(valid, videoLength, 0x80000000), false},
        {"a video of 0x10000000 frames", With32(valid, videoLength, 0x10000000), false},
        {"a video of 0xFFFFFFFF frames", With32(valid, videoLength, 0xFFFFFFFF), false},
        {"a video of 0x0FFFFFFF frames", With32(valid, videoLength, 0x0FFFFFFF), true},
        {"sound of 0xFFFFFFFF bytes", With32(valid, soundLength, 0xFFFFFFFF), true},
        {"sound without alignment of 0x80000000 chunks", With32(noAlignment, soundLength, 0x80000000), false},
        {"sound without alignment of 0x0FFFFFFF chunks", With32(noAlignment, soundLength, 0x0FFFFFFF), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.walks)
            EXPECT_TRUE(Walks(c.bytes));
        else
            ExpectRefused(c.bytes);
    }
}

TEST_F(AviStructure, PaddingAndBytesBehindTheRiffDoNotCount) {
    std::vector<uint8_t> trailing = Valid();
    trailing.insert(trailing.end(), {'J', 'U', 'N', 'K', 0xFF, 0xFF, 0xFF, 0xFF, 1});
    EXPECT_TRUE(Walks(trailing));
}

} // namespace
