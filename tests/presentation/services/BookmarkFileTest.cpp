/*
 * Checks the stored form of a bookmark list and the path it is stored under. A file holds a
 * four-byte little-endian count and then eight bytes for an entry, and on disk a line feed stands
 * as a carriage return and line feed pair. The helpers move raw bytes in binary mode, so nothing
 * is translated on the test's side and the translation seen is that of Write and Read. The path
 * tests set environment variables and compare the resulting strings.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "presentation/services/VRSBookmarkFile.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

std::string Std(const KTString& text) { return std::string(text.CStr(), size_t(text.GetLength())); }

// Binary mode matters here: a text-mode read would fold the pair 0D 0A back into 0A and hide what
// was stored.
std::string Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The stream is a temporary, closed at the end of the statement, so the bytes are on file before
// the caller goes on to Read.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The process id keeps test programs running at the same time from sharing a file.
std::string TempPath(const char* name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name + std::to_string(GetCurrentProcessId()) + ".bmk";
}

// Count 1, then category 0, class 4 and instance 10 (a line feed).
const std::string OneEntryWithLineFeed("\x01\x00\x00\x00\x00\x00\x04\x00\x0A\x00\x00\x00", 12);

} // namespace

TEST(BookmarkFileTest, EveryLineFeedIsStoredAsTheTextModePair) {
    const std::string path = TempPath("lf");
    ASSERT_TRUE(VRSBookmarkFile::Write(KTString(path.c_str()), {VRSObjectCode(0, 4, 10)}));
    // Twelve bytes of content become thirteen: the 0A of instance 10 gains a 0D before it.
    EXPECT_EQ(Bytes(path), std::string("\x01\x00\x00\x00\x00\x00\x04\x00\x0D\x0A\x00\x00\x00", 13));
    DeleteFileA(path.c_str());
}

// 0x1A ends a file read in text mode; here it is content like any other.
TEST(BookmarkFileTest, InstancesHoldingLineFeedCarriageReturnAndEndOfFileBytesReadBack) {
    // Instance 0x0A0D1A0D lies in the file as 0D 1A 0D 0A, so its content already holds a pair.
    // Writing makes it 0D 1A 0D 0D 0A, and reading must drop just one 0D to give the same value
    // back.
    const std::vector<VRSObjectCode> written = {VRSObjectCode(0, 4, 0x0A), VRSObjectCode(0, 4, 0x0D),
                                                VRSObjectCode(0, 4, 0x1A), VRSObjectCode(0, 4, 0x0A0D1A0D),
                                                VRSObjectCode(0x0D0A, 0x1A0A, 0x0D0D0A0A)};
    const std::string path = TempPath("bytes");
    ASSERT_TRUE(VRSBookmarkFile::Write(KTString(path.c_str()), written));
    std::vector<VRSObjectCode> read;
    VRSBookmarkFile::Read(KTString(path.c_str()), read);
    EXPECT_EQ(read, written);
    DeleteFileA(path.c_str());
}

TEST(BookmarkFileTest, WhatAStoredFileGivesBack) {
    // The count is an upper limit and the end of the file is another. With a count of 2 and 18
    // bytes, the second entry has 6 of its 8 bytes and is left out, while the first is kept.
    const struct {
        const char* name;
        std::string stored;
        std::vector<VRSObjectCode> read;
    } cases[] = {
        {"one entry with its line feed stored as the pair", std::string("\x01\x00\x00\x00\x00\x00\x04\x00\x0D\x0A\x00\x00\x00", 13),
         {VRSObjectCode(0, 4, 10)}},
        {"a lone carriage return stays", std::string("\x01\x00\x00\x00\x00\x00\x04\x00\x0D\x00\x00\x00", 12),
         {VRSObjectCode(0, 4, 13)}},
        {"a count larger than the entries", std::string("\x05\x00\x00\x00\x00\x00\x04\x00\x07\x00\x00\x00", 12),
         {VRSObjectCode(0, 4, 7)}},
        {"an entry cut short is not added",
         std::string("\x02\x00\x00\x00\x00\x00\x04\x00\x07\x00\x00\x00\x00\x00\x04\x00\x08\x00", 18),
         {VRSObjectCode(0, 4, 7)}},
        {"entries beyond the count are not read",
         std::string("\x01\x00\x00\x00\x00\x00\x04\x00\x07\x00\x00\x00\x00\x00\x04\x00\x08\x00\x00\x00", 20),
         {VRSObjectCode(0, 4, 7)}},
        {"a count of 0", std::string("\x00\x00\x00\x00", 4), {}},
        {"a count cut short", std::string("\x01\x00", 2), {}},
        {"an empty file", std::string(), {}},
    };
    const std::string path = TempPath("stored");
    for (const auto& c : cases) {
        WriteBytes(path, c.stored);
        // The list starts with an entry of its own because Read appends: the 99 must still be in
        // front afterwards, even when the file gives nothing.
        std::vector<VRSObjectCode> read = {VRSObjectCode(0, 4, 99)};
        VRSBookmarkFile::Read(KTString(path.c_str()), read);
        std::vector<VRSObjectCode> expected = {VRSObjectCode(0, 4, 99)};
        expected.insert(expected.end(), c.read.begin(), c.read.end());
        EXPECT_EQ(read, expected) << c.name;
    }
    DeleteFileA(path.c_str());
}

TEST(BookmarkFileTest, AMissingFileAddsNothing) {
    std::vector<VRSObjectCode> read;
    VRSBookmarkFile::Read(KTString(TempPath("missing").c_str()), read);
    EXPECT_TRUE(read.empty());
}

// The new content goes to a file of its own first: a file that cannot take
// its place (here a folder stands at the path) leaves nothing half-written
// and no stray file beside it.
TEST(BookmarkFileTest, AWriteThatCannotTakeThePlaceLeavesWhatWasThere) {
    const std::string path = TempPath("folder");
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
    EXPECT_FALSE(VRSBookmarkFile::Write(KTString(path.c_str()), {VRSObjectCode(0, 4, 1)}));
    EXPECT_NE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    RemoveDirectoryA(path.c_str());
}

TEST(BookmarkFileTest, ThePathIsTheTemporaryFolderAndTheBaseNameWithALowerCaseExtension) {
    const struct {
        const char* temp;
        const char* tmpdir;
        const char* publication;
        const char* path;
    } cases[] = {
        {"C:\\TEMP", "D:\\OTHER", "C:\\PUB\\ATLAS.VRS", "C:\\TEMP\\ATLAS.bmk"},
        {"C:\\TEMP\\", "", "C:\\PUB\\ATLAS.VRS", "C:\\TEMP\\ATLAS.bmk"},
        {"", "D:\\OTHER", "C:\\PUB\\atlas.v2.vrs", "D:\\OTHER\\atlas.v2.bmk"},
        {"", "", "ATLAS", "c:\\ATLAS.bmk"},
    };
    for (const auto& c : cases) {
        ScopedEnvironment environment;
        environment.Set("TMP", "E:\\NOT_THIS");
        environment.Set("TEMP", c.temp);
        environment.Set("TMPDIR", c.tmpdir);
        EXPECT_EQ(Std(VRSBookmarkFile::PathFor(KTString(c.publication))), c.path) << c.publication;
    }
}

TEST(BookmarkFileTest, WithoutAPublicationPathTheProgramsOwnNameIsTaken) {
    ScopedEnvironment environment;
    environment.Set("TEMP", "C:\\TEMP");
    EXPECT_EQ(Std(VRSBookmarkFile::PathFor(KTString())), "C:\\TEMP\\tests_presentation.bmk");
}
