#pragma once
#include <cstdint>

// A publication file read as a chain of open folders. Every operation on
// folders works on the innermost open folder; the data operations read its
// data block. Failures raise the VRSFileException family.
class VRSFile {
public:
    VRSFile() = default;
    VRSFile(const VRSFile&) = delete;
    VRSFile& operator=(const VRSFile&) = delete;
    virtual ~VRSFile() = default;

    virtual bool Open(bool create, bool write) = 0;
    virtual void Close() = 0;
    virtual void Commit() = 0;
    // Reads exactly count bytes or raises VRSFileIncompleteReadException.
    virtual void ReadExact(void* buffer, uint32_t count) = 0;
    // Returns the bytes read: fewer than count at the end of the data.
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    // Key length 0 takes the next keyed or keyless entry.
    virtual void OpenFolder(const void* key, uint32_t keyLength, bool create, bool inMemory,
                            bool openData) = 0;
    virtual void CloseFolder() = 0;
    virtual bool EnumFirst(void* key, uint32_t keyLength) = 0;
    virtual bool EnumNext(void* key, uint32_t keyLength) = 0;
    virtual bool IsBinary() = 0;
    virtual uint32_t GetVersion() = 0;
    // Bytes of the innermost folder's data block, as stored; 0 without one.
    virtual uint32_t GetDataLength() = 0;
    // Bytes of that data block not yet read that the file holds (a file cut
    // short holds fewer than the block's length): the most a reader may size
    // an allocation by.
    virtual uint32_t GetDataRemaining() = 0;
    // Origin 0 from the start of the data, 1 from the current place, 2 from
    // its end; false for a target outside the block.
    virtual bool Seek(int32_t offset, int origin) = 0;
};
