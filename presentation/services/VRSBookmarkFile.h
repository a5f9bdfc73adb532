#pragma once
#include <string>
#include <vector>

#include "foundation/KTString.h"
#include "foundation/VRSObjectCode.h"

// The file that keeps a publication's bookmarks between runs: a count
// (i32), then per bookmark its page code's category and class index (i16
// each) and instance (i32), little-endian. The stored bytes are those of a
// text-mode file: each 0x0A of the contents is the pair 0x0D 0x0A. The file
// is read and written in binary with that translation done here, so a byte
// 0x1A is content like any other and does not end the file.
class VRSBookmarkFile {
public:
    // "<temporary folder>\<base name>.bmk": the temporary folder is TEMP,
    // else TMPDIR, else "c:\"; the base name is that of the publication's
    // path, else of the program's own file when the path is empty.
    static KTString PathFor(const KTString& publicationPath);
    // The entries read are appended to the list; a missing file adds none, a
    // count larger than the entries gives those there, and an entry cut
    // short is not added.
    static void Read(const KTString& path, std::vector<VRSObjectCode>& list);
    // The file holds just the list afterwards; it is written whole to a new
    // file before it takes the old one's place. False when it could not be.
    static bool Write(const KTString& path, const std::vector<VRSObjectCode>& list);

    // The stored bytes of a list, and the list of stored bytes (appended).
    static std::string Encode(const std::vector<VRSObjectCode>& list);
    static void Decode(const std::string& stored, std::vector<VRSObjectCode>& list);

private:
    static KTString TemporaryFolder();
    static KTString BaseName(const KTString& path);
};
