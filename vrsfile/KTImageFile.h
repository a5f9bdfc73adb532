#pragma once
#include <memory>

#include "vrsfile/KTFile.h"
#include "vrsfile/KTImageLoader.h"

// A picture file read as its decoded picture: while open, its content is the
// packed DIB that the image loader makes of the file (40-byte header, colour
// table, rows bottom first), so that the resource and image code read it
// like any other file. Writing, seeking from the end and reading while
// closed are misuse and raise VRSFileAssertException.
class KTImageFile : public KTFile {
public:
    explicit KTImageFile(const char* name) : KTFile(name) {}
    ~KTImageFile() override;

    // Already open: counts one more opening. Else decodes the picture; false
    // when the file is missing or cannot be decoded. The flags are not used.
    bool Open(uint32_t flags) override;
    // At the last matching Close the picture is freed.
    void Close() override;
    // Copies from the position; false at or past the end. The position does
    // not move: streams position the file before every read.
    bool Read(void* buffer, uint32_t count, uint32_t& got) override;
    bool Write(const void* buffer, uint32_t count, uint32_t& written) override;
    // From the start or the current position; a target at or past the end
    // gives false and leaves the position.
    bool Seek(int64_t offset, int origin) override;
    // The time from the file system; the size, until the picture has been
    // decoded once, by opening and closing it.
    bool GetSizeAndTime(int32_t& outSize, int32_t& outTime) override;
    bool Exists() override;
    int64_t Tell() override { return position; }
    // Another image file of the same name and modification time.
    bool IsSameFile(KTFile& other) override;

    // -1: none of the formats read supplies a transparency key.
    int32_t GetTransparencyKey() const { return transparencyKey; }

private:
    // The modification time, from the file system the first time.
    bool GetTime(int32_t& time);
    bool ReadTime();

    int64_t position = 0;
    std::unique_ptr<KTImageLoader> loader; // the decoded picture while open
    int32_t transparencyKey = -1;
};
