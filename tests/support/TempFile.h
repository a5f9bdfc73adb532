#pragma once
// TempFile: a file of given bytes in the temporary folder, removed when the
// object ends. Path() names it for the code under test; its name ends in the
// extension given, ".vrs" unless told; At puts it at a path of its own.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TempFile {
public:
    explicit TempFile(const std::vector<uint8_t>& bytes, const std::string& extension = ".vrs");
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();
    // The file at the path given instead, for code that looks for a file by
    // a name of its own choosing.
    static TempFile At(std::string path, const std::vector<uint8_t>& bytes) { return TempFile(std::move(path), bytes); }

    const std::string& Path() const { return path; }
    // Replaces the content, keeping the name.
    void Rewrite(const std::vector<uint8_t>& bytes) const;

private:
    TempFile(std::string path, const std::vector<uint8_t>& bytes);

    std::string path;
};
