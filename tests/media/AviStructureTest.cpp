#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "media/KTAVI.h"
#include "media/KTAVIStructure.h"
#include "tests/support/AviLibrary.h"
#include "tests/support/AviWriter.h"
#include "tests/support/ByteEdits.h"
#include "tests/support/TempFile.h"

namespace {

using AviStructure = AviLibraryTest;

// Two 2 x 2 8-bit frames and a little 8-bit sound.
std::vector<uint8_t> Valid() {
    AviWriter writer;
    writer.Video(AviVideoFormat(2, 2, 8, {{0, 0, 0, 0}, {1, 1, 1, 0}}), {AviFrame(2, 2, 8, 1), AviFrame(2, 2, 8, 0)}, 15, 1)
        .Audio(PcmFormat(1, 8000, 8), {std::vector<uint8_t>(800, 0x80)});
    return writer.Build();
}

// Where the four characters first stand in the file.
size_t TagAt(const std::vector<uint8_t>& bytes, const std::string& tag) {
    const auto found = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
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

TEST_F(AviStructure, AWholeFileWalksAndOpens) {
    const std::vector<uint8_t> valid = Valid();
    const TempFile file(valid, ".avi");
    KTAVIStructure structure;
    EXPECT_TRUE(structure.Walk(file.Path().c_str()));
    EXPECT_EQ(structure.GetFileSize(), valid.size());
    KTAVI avi;
    EXPECT_TRUE(avi.Open(file.Path().c_str(), 24));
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
        EXPECT_FALSE(Walks(c.bytes));
        const TempFile file(c.bytes, ".avi");
        KTAVI avi;
        EXPECT_FALSE(avi.Open(file.Path().c_str(), 24));
    }
}

TEST_F(AviStructure, PaddingAndBytesBehindTheRiffDoNotCount) {
    std::vector<uint8_t> trailing = Valid();
    trailing.insert(trailing.end(), {'J', 'U', 'N', 'K', 0xFF, 0xFF, 0xFF, 0xFF, 1});
    EXPECT_TRUE(Walks(trailing));
}

} // namespace
