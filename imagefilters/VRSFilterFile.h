#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// A picture file read forward through a buffer of the size its reader
// chooses, refilled whenever it is used up; closed when the object ends.
class VRSFilterFile {
public:
    explicit VRSFilterFile(size_t bufferSize) : buffer(bufferSize) {}
    VRSFilterFile(const VRSFilterFile&) = delete;
    VRSFilterFile& operator=(const VRSFilterFile&) = delete;
    ~VRSFilterFile();

    // Opens the file for reading; false when it cannot be.
    bool Open(const char* path);
    int64_t Size() const { return size; }
    // The offset of the next byte handed out.
    int64_t Position() const { return bufferEnd - (end - next); }
    int64_t Remaining() const { return size - Position(); }

    bool Byte(uint8_t& value) {
        if (next == end && !Refill())
            return false;
        value = *next++;
        return true;
    }
    // Exactly count bytes; false when the file ends first.
    bool Read(void* into, size_t count);
    // Passes over count bytes; false when the file ends first.
    bool Skip(int64_t count);
    // Goes to an offset within the file.
    bool Seek(int64_t position);

private:
    bool Refill();

    std::FILE* file = nullptr;
    int64_t size = 0;
    std::vector<uint8_t> buffer;
    const uint8_t* next = nullptr;
    const uint8_t* end = nullptr;
    int64_t bufferEnd = 0; // the file offset just past the buffer's bytes
};
