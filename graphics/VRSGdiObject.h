#pragma once
#include <utility>

#include <windows.h>

// Owns one GDI object (a region, pen, brush, font or bitmap) and deletes it
// when it goes, so that no early return leaks the handle. The object must not
// be selected into a device context by then.
template <class Handle>
class VRSGdiObject {
public:
    VRSGdiObject() = default;
    explicit VRSGdiObject(Handle handle) : handle(handle) {}
    VRSGdiObject(VRSGdiObject&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    VRSGdiObject& operator=(VRSGdiObject&& other) noexcept {
        Reset(std::exchange(other.handle, nullptr));
        return *this;
    }
    ~VRSGdiObject() { Reset(); }

    Handle Get() const { return handle; }
    explicit operator bool() const { return handle != nullptr; }

    // Deletes the object held and holds the new one.
    void Reset(Handle newHandle = nullptr) {
        if (handle)
            DeleteObject(handle);
        handle = newHandle;
    }

private:
    Handle handle = nullptr;
};
