#pragma once
#include <windows.h>

// An object (pen, brush, font, bitmap or palette) selected into a device
// context for a while. When the selection ends, what the object replaced is
// selected back and an owned object is deleted, so that the context is left
// as it was found and no object is deleted while still selected. A palette is
// selected as the foreground palette.
class VRSSelectedObject {
public:
    VRSSelectedObject() = default;
    VRSSelectedObject(const VRSSelectedObject&) = delete;
    VRSSelectedObject& operator=(const VRSSelectedObject&) = delete;
    ~VRSSelectedObject() { Release(); }

    // Ends the selection in force, then selects the object. False when it
    // could not be selected; an owned object is then deleted at once.
    bool Select(HDC dc, HGDIOBJ object, bool owned);
    // Selects back what the object replaced and deletes an owned object.
    void Release();

    bool IsSelected() const { return dc != nullptr; }

private:
    // In place of the object held; false when it cannot be.
    bool SwitchTo(HDC newDC, HGDIOBJ newObject, bool ownsObject);
    // Palettes do not go through SelectObject.
    static HGDIOBJ SelectInto(HDC dc, HGDIOBJ object);

    HDC dc = nullptr;
    HGDIOBJ object = nullptr;
    HGDIOBJ previous = nullptr;
    bool owned = false;
};
