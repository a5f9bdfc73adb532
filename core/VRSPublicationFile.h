#pragma once
#include <cstdint>

#include "foundation/KTString.h"

// The shared holder of the open publication file. Every reader acquires it
// through a Scope; the file opens with the first acquire and closes when the
// last scope ends.
class VRSPublicationFile {
public:
    explicit VRSPublicationFile(const KTString& path) : path(path) {}
    ~VRSPublicationFile();
    VRSPublicationFile(const VRSPublicationFile&) = delete;
    VRSPublicationFile& operator=(const VRSPublicationFile&) = delete;

    bool Acquire();
    void Release();
    int32_t GetOpenCount() const { return openCount; }
    const KTString& GetPath() const { return path; }

    class Scope {
    public:
        explicit Scope(VRSPublicationFile& file) : file(file), held(file.Acquire()) {}
        ~Scope() {
            if (held)
                file.Release();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        bool IsOpen() const { return held; }

    private:
        VRSPublicationFile& file;
        bool held;
    };

private:
    KTString path;
    int32_t openCount = 0;
    void* handle = nullptr;
};
