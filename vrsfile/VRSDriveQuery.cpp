#include "vrsfile/VRSDriveQuery.h"

#include <windows.h>

namespace {

class VRSSystemDriveQuery : public VRSDriveQuery {
public:
    uint32_t GetLogicalDrives() const override { return ::GetLogicalDrives(); }
    bool IsCdRom(const char* drive) const override { return GetDriveTypeA(drive) == DRIVE_CDROM; }
};

} // namespace

const VRSDriveQuery& VRSDriveQuery::System() {
    static const VRSSystemDriveQuery drives;
    return drives;
}
