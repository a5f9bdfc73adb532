#pragma once
#include <cstdio>
#include <functional>

#include "foundation/KTString.h"

// Plain text files in text mode: each carriage-return line-feed pair reads
// as a line feed, and each line feed is written as the pair.
class VRSTextFile {
public:
    using Writer = std::function<bool(std::FILE* file)>;
    // How a writer's bytes reach the file: with each line feed written as
    // the pair (text), or as they are (binary).
    enum class Translation { Text, Binary };

    // The whole file, up to its first NUL, read in pieces to its end: text
    // mode gives fewer bytes than the file's length. False, with the text
    // empty, when the file does not open.
    static bool Read(const KTString& path, KTString& text);
    // The file holds just the text afterwards. It is written to a new file
    // in the same folder first, which takes the old one's place only once
    // written whole, so a write that fails part-way leaves the old content.
    static bool Replace(const KTString& path, const KTString& text);
    // As Replace, with whatever the writer writes; false from the writer
    // counts as a failed write.
    static bool ReplaceWith(const KTString& path, const Writer& write, Translation translation = Translation::Text);
    // The text is added at the end; a missing file is made.
    static bool Append(const KTString& path, const KTString& text);

private:
    static bool Write(std::FILE* file, const KTString& text);
};
