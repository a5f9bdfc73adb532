/*
 * Reads, replaces and extends whole files, returning false when one cannot be opened or written.
 * Replacing writes a temporary file, closes it and moves it over the target, while Append writes
 * into the target itself, so a failed append can leave part of the text there.
 */
#include "core/state/VRSTextFile.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "core/app/VRSPlayerApp.h"

namespace {

constexpr size_t ReadPiece = 4096;

// The folder GetTempFileName makes the new file in: the target's own, the
// current one for a bare name.
KTString FolderForNewFile(const KTString& path) {
    KTString folder = VRSPlayerApp::FolderOf(path);
    return folder.IsEmpty() ? KTString(".") : folder;
}

} // namespace

bool VRSTextFile::Read(const KTString& path, KTString& text) {
    text = KTString();
    std::FILE* file = std::fopen(path.CStr(), "rt");
    if (!file)
        return false;
    // The pieces gather in one buffer, so that a large file is copied once.
    std::string read;
    char piece[ReadPiece];
    size_t count;
    while ((count = std::fread(piece, 1, sizeof piece, file)) > 0) {
        // A NUL ends the text: a piece "ab", NUL, "cd" adds only "ab", and later pieces are not
        // read.
        const void* nul = std::memchr(piece, '\0', count);
        read.append(piece, nul ? size_t(static_cast<const char*>(nul) - piece) : count);
        if (nul)
            break;
    }
    std::fclose(file);
    text = KTString(read.data(), int32_t(read.size()));
    return true;
}

bool VRSTextFile::Replace(const KTString& path, const KTString& text) {
    return ReplaceWith(path, [&text](std::FILE* file) { return Write(file, text); });
}

bool VRSTextFile::ReplaceWith(const KTString& path, const Writer& write, Translation translation) {
    char newPath[MAX_PATH];
    // The 0 makes the call create the file as well as name it, so every failure after this has to
    // delete it.
    if (!GetTempFileNameA(FolderForNewFile(path).CStr(), "vrs", 0, newPath))
        return false;
    std::FILE* file = std::fopen(newPath, translation == Translation::Text ? "wt" : "wb");
    bool written = file && write(file);
    // fclose stands first so that the file is closed even after a failed write, and its result
    // counts because buffered bytes may reach the disk only here.
    if (file)
        written = std::fclose(file) == 0 && written;
    if (written && MoveFileExA(newPath, path.CStr(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(newPath);
    return false;
}

bool VRSTextFile::Append(const KTString& path, const KTString& text) {
    std::FILE* file = std::fopen(path.CStr(), "a+t");
    if (!file)
        return false;
    const bool written = Write(file, text);
    return std::fclose(file) == 0 && written;
}

bool VRSTextFile::Write(std::FILE* file, const KTString& text) {
    const size_t length = size_t(text.GetLength());
    return std::fwrite(text.CStr(), 1, length, file) == length && std::fflush(file) == 0;
}
