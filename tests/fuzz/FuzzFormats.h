#pragma once
// FuzzFormats: every format the player reads, as the damaged-file driver
// feeds it: valid files made by the test-side writers, how many leading
// bytes hold the format's headers, and the reading the player does with
// such a file (every frame of a video, the whole of a sound, a picture
// through the image loader with the filters installed, a text through the
// rich-text engine). A reading only has to come back: what it gives is the
// unit tests' to check.
#include <cstdint>
#include <string>
#include <vector>

struct FuzzFormat {
    const char* name;      // as the driver's arguments name it
    const char* extension; // of the file the reader is given
    size_t hot;            // leading bytes where half the damage goes
    std::vector<std::vector<uint8_t>> (*fixtures)();
    void (*read)(const std::string& path, const std::vector<uint8_t>& bytes);
};

const std::vector<FuzzFormat>& FuzzFormats();
// Null for a name of none.
const FuzzFormat* FindFuzzFormat(const std::string& name);
