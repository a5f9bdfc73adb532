#pragma once
// TestPublication: a built publication written to a temporary file and opened
// through the real container, for reader tests.
//
//   PublicationWriter pub;
//   pub.Slot(0).Data().I32(5);
//   TestPublication file(pub);
//   file.Open(SlotKey(0));                      // OpenFolder with the key's length
#include <cstdint>
#include <vector>

#include "tests/support/PublicationWriter.h"
#include "tests/support/TempFile.h"
#include "vrsfile/VRSCompiledFile.h"

class TestPublication {
public:
    explicit TestPublication(const std::vector<uint8_t>& bytes);
    explicit TestPublication(const PublicationWriter& writer) : TestPublication(writer.Build()) {}

    // OpenFolder of the key with its own length (create false).
    void Open(const PublicationKey& key, bool inMemory = false, bool openData = true);

    VRSCompiledFile& File() { return container; }
    VRSCompiledFile* operator->() { return &container; }
    const std::string& Path() const { return file.Path(); }

private:
    TempFile file;
    VRSCompiledFile container;
};
