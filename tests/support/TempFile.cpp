#include "tests/support/TempFile.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include <unistd.h>

namespace {

// Unique across the test processes that ctest runs side by side.
std::string NewTempPath(const std::string& extension) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::string name = "vrstest-" + std::to_string(getpid()) + "-" + std::to_string(stamp) + "-" +
                             std::to_string(counter++) + extension;
    return (std::filesystem::temp_directory_path() / name).string();
}

} // namespace

TempFile::TempFile(const std::vector<uint8_t>& bytes, const std::string& extension)
    : TempFile(NewTempPath(extension), bytes) {}

TempFile::TempFile(std::string path, const std::vector<uint8_t>& bytes) : path(std::move(path)) { Rewrite(bytes); }

TempFile::~TempFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void TempFile::Rewrite(const std::vector<uint8_t>& bytes) const {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot create " + path);
    const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    if (written != bytes.size())
        throw std::runtime_error("cannot write " + path);
}
