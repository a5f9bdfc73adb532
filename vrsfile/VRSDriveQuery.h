#pragma once
#include <cstdint>

// The logical drives of the machine and whether a drive is a CD-ROM drive.
// The file manager asks once, when it is made; tests hand it a double that
// names the drives they need.
class VRSDriveQuery {
public:
    virtual ~VRSDriveQuery() = default;

    // Bit n set: drive 'A' + n exists.
    virtual uint32_t GetLogicalDrives() const = 0;
    // Whether the drive named by letter and colon ("E:") is a CD-ROM drive.
    virtual bool IsCdRom(const char* drive) const = 0;

    // The platform's drives.
    static const VRSDriveQuery& System();
};
