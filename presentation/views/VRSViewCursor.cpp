#include "presentation/views/VRSViewCursor.h"

#include <cstdlib>

#include "vrsfile/VRSFileManager.h"

namespace {

HCURSOR Arrow() { return LoadCursorA(nullptr, IDC_ARROW); }

} // namespace

// The cursor may still show: the arrow takes its place before it goes.
VRSViewCursor::~VRSViewCursor() {
    if (!shownFromFile)
        return;
    if (GetCursor() == shown)
        SetCursor(Arrow());
    DestroyCursor(shown);
}

std::optional<uint32_t> VRSViewCursor::SystemCursorId(const KTString& path) {
    const char* text = path.CStr();
    if (text[0] != '%')
        return std::nullopt;
    return static_cast<uint32_t>(std::strtoul(text + 1, nullptr, 16));
}

bool VRSViewCursor::Request(const VRSExternalResourceIdentifier* identifier) {
    if (!identifier)
        return false;
    if (!identifier->path.IsEmpty()) {
        requested.Assign(*identifier);
        return true;
    }
    return GetCursor() != Arrow();
}

void VRSViewCursor::Apply(const VRSExternalResourceIdentifier& identifier, const VRSFileManager* files) {
    const bool unchanged = GetCursor() == shown && identifier.Equals(applied);
    if (unchanged || identifier.path.IsEmpty()) {
        if (shown && GetCursor() != shown)
            SetCursor(shown);
        return;
    }
    if (const std::optional<uint32_t> id = SystemCursorId(identifier.path)) {
        Show(LoadCursorA(nullptr, MAKEINTRESOURCEA(*id)), false);
    } else if (KTString path; files && files->ResolvePath(identifier, path)) {
        HCURSOR loaded = LoadCursorFromFileA(path.CStr());
        Show(loaded ? loaded : Arrow(), loaded != nullptr);
    }
    applied.Assign(identifier);
}

void VRSViewCursor::Show(HCURSOR cursor, bool fromFile) {
    SetCursor(cursor);
    if (shownFromFile && shown != cursor)
        Destroy(shown);
    shown = cursor;
    shownFromFile = fromFile;
}
