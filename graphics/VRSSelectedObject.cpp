#include "graphics/VRSSelectedObject.h"

HGDIOBJ VRSSelectedObject::SelectInto(HDC dc, HGDIOBJ object) {
    if (GetObjectType(object) == OBJ_PAL)
        return SelectPalette(dc, static_cast<HPALETTE>(object), FALSE);
    const HGDIOBJ replaced = SelectObject(dc, object);
    return replaced == HGDI_ERROR ? nullptr : replaced;
}

bool VRSSelectedObject::Select(HDC newDC, HGDIOBJ newObject, bool ownsObject) {
    if (SwitchTo(newDC, newObject, ownsObject))
        return true;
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

// An object of the kind held, into the same context, goes straight in place
// of the one held: selecting that back first would ask the context for the
// same work twice (selecting a font is costly).
bool VRSSelectedObject::SwitchTo(HDC newDC, HGDIOBJ newObject, bool ownsObject) {
    if (!dc || dc != newDC || !newObject || GetObjectType(newObject) != GetObjectType(object) ||
        !SelectInto(dc, newObject))
        return false;
    // The object held, selected again, stays owned if it was.
    const bool stillOwned = object == newObject && owned;
    if (owned && !stillOwned)
        DeleteObject(object);
    object = newObject;
    owned = stillOwned || ownsObject;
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
