/*
 * Answers drive queries from strings of upper-case letters: A sets bit 0, C bit 2. Asked names are
 * noted even when malformed.
 */
#include "tests/support/FakeDrives.h"

uint32_t FakeDrives::GetLogicalDrives() const {
    uint32_t mask = 0;
    for (char letter : present)
        mask |= uint32_t{1} << (letter - 'A');
    return mask;
}

bool FakeDrives::IsCdRom(const char* drive) const {
    asked.insert(drive);
    return drive[1] == ':' && drive[2] == '\0' && cdRoms.find(drive[0]) != std::string::npos;
}
