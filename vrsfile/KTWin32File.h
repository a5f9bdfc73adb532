#pragma once
#include "vrsfile/KTFile.h"

// A file of the file system, through the platform's file calls.
class KTWin32File : public KTFile {
public:
    explicit KTWin32File(const char* name) : KTFile(name) {}
    ~KTWin32File() override;

    // Already open: counts one more opening and keeps the first flags.
    bool Open(uint32_t flags) override;
    void Close() override;
    bool Read(void* buffer, uint32_t count, uint32_t& got) override;
    // False for a failed or short write, with the bytes written reported.
    bool Write(const void* buffer, uint32_t count, uint32_t& written) override;
    bool Seek(int64_t offset, int origin) override;
    // Asks the file system; keeps the first values it got.
    bool GetSizeAndTime(int32_t& outSize, int32_t& outTime) override;
    bool Exists() override;
    int64_t Tell() override;

private:
    void Advance(bool ok, uint32_t count);

    void* handle = nullptr; // the platform handle; null while closed
    // Where the handle stands, -1 when not known: streams position the file
    // before every read, and most of those seeks ask for where it already is.
    int64_t position = -1;
};
