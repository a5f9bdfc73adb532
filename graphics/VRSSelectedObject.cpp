#include "graphics/VRSSelectedObject.h"

HGDIOBJ VRSSelectedObject::SelectInto(HDC dc, HGDIOBJ object) {
    if (GetObjectType(object) == OBJ_PAL)
        return SelectPalette(dc, static_cast<HPALETTE>(object), FALSE);
    const HGDIOBJ replaced = SelectObject(dc, object);
    return replaced == HGDI_ERROR ? nullptr : replaced;
}

bool VRSSelectedObject::Select(HDC newDC, HGDIOBJ newObject, bool ownsObject) {
    Release();
    const HGDIOBJ replaced = newDC && newObject ? SelectInto(newDC, newObject) : nullptr;
    if (!replaced) {
        if (ownsObject && newObject)
            DeleteObject(newObject);
        return false;
    }
    dc = newDC;
    object = newObject;
    previous = replaced;
    owned = ownsObject;
    return true;
}

void VRSSelectedObject::Release() {
    if (!dc)
        return;
    SelectInto(dc, previous);
    if (owned)
        DeleteObject(object);
    dc = nullptr;
    object = nullptr;
    previous = nullptr;
    owned = false;
}
