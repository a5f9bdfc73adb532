#pragma once
#include <windows.h>

// The outside control-hosting library, "VRSOleContainer.dll" beside the
// player, which the player ships without: loaded and registered as a COM
// server once when the publication needs it, so that browser objects can
// make their control. OLE is initialised for it and ended with it.
class VRSControlLibrary {
public:
    static constexpr const char* FileName = "VRSOleContainer.dll";
    // The class of the library's control-hosting component, which it
    // registers and which browser objects make.
    static constexpr GUID ContainerClassId = {
        0x6a1d5e2c, 0x4b7f, 0x4c21, {0x9e, 0x0a, 0x5b, 0x3d, 0x8f, 0x7c, 0x1a, 0x42}};

    VRSControlLibrary() = default;
    // OLE is ended only when the library registered; then the library goes.
    ~VRSControlLibrary();
    VRSControlLibrary(const VRSControlLibrary&) = delete;
    VRSControlLibrary& operator=(const VRSControlLibrary&) = delete;

    // Initialises OLE and loads and registers the library of the player's
    // folder (given with its trailing separator).
    void Load(const char* playerFolder);
    // True once the library registered its control.
    bool IsRegistered() const { return oleInitialised; }

private:
    HMODULE module = nullptr;
    bool oleInitialised = false;
};
