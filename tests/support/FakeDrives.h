#pragma once
// FakeDrives: the platform's drives as a test names them, by letter; those
// in `cdRoms` are CD-ROM drives. It notes every drive it was asked about.
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "vrsfile/VRSDriveQuery.h"

class FakeDrives : public VRSDriveQuery {
public:
    FakeDrives(std::string present, std::string cdRoms) : present(std::move(present)), cdRoms(std::move(cdRoms)) {}

    uint32_t GetLogicalDrives() const override;
    bool IsCdRom(const char* drive) const override;

    mutable std::set<std::string> asked;

private:
    std::string present;
    std::string cdRoms;
};
