/*
 * Writes the bytes to a temporary file and opens the container on its path, throwing when that
 * fails, so a constructed object has an open container.
 */
#include "tests/support/TestPublication.h"

#include <stdexcept>

#include "vrsfile/KTWin32File.h"

TestPublication::TestPublication(const std::vector<uint8_t>& bytes)
    : file(bytes), container(std::make_unique<KTWin32File>(file.Path().c_str())) {
    if (!container.Open(false, false))
        throw std::runtime_error("cannot open " + file.Path());
}

void TestPublication::Open(const PublicationKey& key, bool inMemory, bool openData) {
    container.OpenFolder(key.data(), uint32_t(key.size()), false, inMemory, openData);
}
