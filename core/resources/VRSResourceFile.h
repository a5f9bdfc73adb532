#pragma once
#include <cstdint>

// The file that holds a resource's bytes: a file on disk or a top-level slot
// of the publication file. It is open only while a block loads or while a
// reader streams from it.
class VRSResourceFile {
public:
    VRSResourceFile() = default;
    VRSResourceFile(const VRSResourceFile&) = delete;
    VRSResourceFile& operator=(const VRSResourceFile&) = delete;
    virtual ~VRSResourceFile() = default;

    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool Read(void* buffer, uint32_t count, uint32_t& got) = 0;
    // To the offset from the start of the resource.
    virtual bool Seek(uint32_t offset) = 0;
    // The resource's length in bytes; false when it cannot be known.
    virtual bool GetSize(uint32_t& size) = 0;
    // The resource type code (VRSResourceManager's type codes).
    virtual int32_t GetType() const = 0;
    // The transparency key of an outside picture file (an RGB colour, or a
    // palette index with the palette-index flag); -1 for none.
    virtual int32_t GetPictureKey() const { return -1; }
    // Whether the bytes on disk are no longer those the resource was made over.
    virtual bool HasChanged() { return false; }
    // Forgets what it learnt of the file (its size and time), so that a file
    // changed on disk is read as it is now. Not while open.
    virtual void Renew() {}

    // The file held open for a scope: opened as the scope begins and closed
    // as it ends, however it ends (a stored resource's file holds the
    // publication file and its slot's folder while open).
    class OpenScope {
    public:
        explicit OpenScope(VRSResourceFile& file) : file(file), opened(file.Open()) {}
        ~OpenScope() {
            if (opened)
                file.Close();
        }
        OpenScope(const OpenScope&) = delete;
        OpenScope& operator=(const OpenScope&) = delete;
        bool IsOpen() const { return opened; }

    private:
        VRSResourceFile& file;
        bool opened;
    };
};
