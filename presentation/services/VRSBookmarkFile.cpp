/*
 * Keeps a list of page codes in a small binary file. Writing runs Encode, then ToStored, then
 * replaces the file in one go; reading runs ReadWhole, then Decode, which calls FromStored itself.
 * Bytes from Encode must therefore pass through ToStored before Decode can take them.
 */
#include "presentation/services/VRSBookmarkFile.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/state/VRSTextFile.h"

namespace {

// Category and class index of 2 bytes each and an instance of 4; Encode and Decode must both agree
// with it.
constexpr size_t EntrySize = 8;

void PutLittleEndian(std::string& bytes, uint32_t value, size_t width) {
    // The low byte goes first: 0x0102 with width 2 becomes 02 01.
    for (size_t i = 0; i < width; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
}

// The caller makes sure that at + width lies within the bytes.
uint32_t GetLittleEndian(const std::string& bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return value;
}

// Each line feed is stored as carriage return and line feed.
std::string ToStored(const std::string& contents) {
    std::string stored;
    for (char c : contents) {
        // This hits numbers too: a count of 10 is 0A 00 00 00 and is stored as 0D 0A 00 00 00.
        if (c == '\n')
            stored += '\r';
        stored += c;
    }
    return stored;
}

// Each stored carriage return and line feed gives a line feed back; a lone
// carriage return stays.
std::string FromStored(const std::string& stored) {
    std::string contents;
    for (size_t i = 0; i < stored.size(); ++i) {
        // Contents 0D 0A are stored as 0D 0D 0A. The first 0D is followed by another 0D and stays,
        // the second is dropped, and 0D 0A comes back.
        if (stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n')
            continue;
        contents += stored[i];
    }
    return contents;
}

bool ReadWhole(const KTString& path, std::string& bytes) {
    std::FILE* file = std::fopen(path.CStr(), "rb");
    if (!file)
        return false;
    char piece[512];
    size_t count;
    while ((count = std::fread(piece, 1, sizeof piece, file)) > 0)
        bytes.append(piece, count);
    std::fclose(file);
    return true;
}

} // namespace

KTString VRSBookmarkFile::PathFor(const KTString& publicationPath) {
    KTString path = TemporaryFolder();
    // The empty test also guards the index, which would be -1. "c:\" already ends in a backslash
    // and gets no second one.
    if (!path.IsEmpty() && path.GetText()[path.GetLength() - 1] != '\\')
        path += "\\";
    if (publicationPath.IsEmpty()) {
        // One character more than the call may fill, so a name cut at the limit still ends in a
        // zero.
        char module[MAX_PATH + 1] = {};
        GetModuleFileNameA(nullptr, module, MAX_PATH);
        path += BaseName(KTString(module));
    } else {
        path += BaseName(publicationPath);
    }
    path += ".bmk";
    return path;
}

// Not the printer's order: TMP is not consulted here.
KTString VRSBookmarkFile::TemporaryFolder() {
    for (const char* name : {"TEMP", "TMPDIR"})
        if (const char* value = std::getenv(name))
            return KTString(value);
    return KTString("c:\\");
}

KTString VRSBookmarkFile::BaseName(const KTString& path) {
    const char* text = path.CStr();
    const char* start = text;
    for (const char* c = text; *c; ++c)
        if (*c == '\\' || *c == '/' || *c == ':')
            start = c + 1;
    // Searched from the last separator on, so a dot in a folder name does not count:
    // "c:\a.b\atlas" gives "atlas", and "atlas.v2.dat" gives "atlas.v2".
    const char* dot = std::strrchr(start, '.');
    const char* end = dot ? dot : text + path.GetLength();
    return KTString(start, int32_t(end - start));
}

void VRSBookmarkFile::Read(const KTString& path, std::vector<VRSObjectCode>& list) {
    std::string stored;
    if (ReadWhole(path, stored))
        Decode(stored, list);
}

bool VRSBookmarkFile::Write(const KTString& path, const std::vector<VRSObjectCode>& list) {
    const std::string stored = ToStored(Encode(list));
    // Binary, since ToStored has already added the carriage returns and text mode would add them
    // again. A short write makes the callback false.
    return VRSTextFile::ReplaceWith(
        path, [&stored](std::FILE* file) { return std::fwrite(stored.data(), 1, stored.size(), file) == stored.size(); },
        VRSTextFile::Translation::Binary);
}

std::string VRSBookmarkFile::Encode(const std::vector<VRSObjectCode>& list) {
    std::string bytes;
    PutLittleEndian(bytes, uint32_t(list.size()), 4);
    for (const VRSObjectCode& page : list) {
        PutLittleEndian(bytes, page.category, 2);
        PutLittleEndian(bytes, page.classIndex, 2);
        // A negative instance keeps its bits here and is turned back by the int32_t cast in
        // Decode.
        PutLittleEndian(bytes, uint32_t(page.instance), 4);
    }
    return bytes;
}

void VRSBookmarkFile::Decode(const std::string& stored, std::vector<VRSObjectCode>& list) {
    const std::string contents = FromStored(stored);
    if (contents.size() < 4)
        return;
    const int32_t count = int32_t(GetLittleEndian(contents, 0, 4));
    size_t at = 4;
    // A negative count reads nothing. A count of 3 in 20 bytes gives two entries, at 4 and 12; the
    // third would end at 28.
    for (int32_t read = 0; read < count && at + EntrySize <= contents.size(); ++read, at += EntrySize)
        list.emplace_back(uint16_t(GetLittleEndian(contents, at, 2)), uint16_t(GetLittleEndian(contents, at + 2, 2)),
                          int32_t(GetLittleEndian(contents, at + 4, 4)));
}
