#pragma once
#include "foundation/KTList.h"
#include "foundation/KTString.h"

// The font files of the publication's folder, added to the system for the
// run and removed again at its end. Only the files the system accepted are
// listed, in the order they were added, and only those are removed.
class VRSPrivateFonts {
public:
    VRSPrivateFonts() = default;
    VRSPrivateFonts(const VRSPrivateFonts&) = delete;
    VRSPrivateFonts& operator=(const VRSPrivateFonts&) = delete;

    // Every font file of the folder (given with its trailing separator),
    // pattern by pattern: bitmap fonts, then TrueType fonts, each pattern's
    // files in the order the file system lists them.
    void AddFolder(const KTString& folder);
    void AddFiles(const KTString& folder, const char* pattern);
    // True when the system accepted the file.
    bool Add(const KTString& path);
    // First to last.
    void RemoveAll();

    const KTList<KTString>& GetFiles() const { return files; }

private:
    KTList<KTString> files;
};
