#pragma once
// TempFile: a file of given bytes in the temporary folder, removed when the
// object ends. Path() names it for the code under test; its name ends in the
// extension given, ".vrs" unless told.
#include <cstdint>
#include <string>
#include <vector>

class TempFile {
public:
    explicit TempFile(const std::vector<uint8_t>& bytes, const std::string& extension = ".vrs");
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();

    const std::string& Path() const { return path; }
    // Replaces the content, keeping the name.
    void Rewrite(const std::vector<uint8_t>& bytes) const;

private:
    std::string path;
};
