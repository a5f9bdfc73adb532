#pragma once
#include <cstdint>
#include <optional>

#include <windows.h>

#include "foundation/KTString.h"
#include "vrsfile/VRSExternalResourceIdentifier.h"

class VRSFileManager;

// The mouse cursor of a view: the objects under the mouse request one by
// identifier, and the view shows the last request when it updates. An
// identifier names a system cursor ("%" and its resource id in hexadecimal:
// "%7F02" is the hourglass) or a cursor file. System cursors are shared and
// never destroyed; a cursor loaded from a file is the view's own, destroyed
// once another replaces it or the view goes.
class VRSViewCursor {
public:
    VRSViewCursor() = default;
    VRSViewCursor(const VRSViewCursor&) = delete;
    VRSViewCursor& operator=(const VRSViewCursor&) = delete;
    virtual ~VRSViewCursor();

    // A request with a path becomes the requested identifier; one without
    // keeps the request before. False when nothing is to be shown anew: no
    // identifier, or one without a path while the arrow shows.
    bool Request(const VRSExternalResourceIdentifier* identifier);
    // Shows the identifier: again only when it is not the one applied last
    // or another cursor shows now (another window set its own). One without
    // a path shows the cursor shown before; a file that the file manager
    // cannot resolve leaves the cursor as it is, and one that holds no
    // cursor gives the arrow. Either way the identifier counts as applied.
    void Apply(const VRSExternalResourceIdentifier& identifier, const VRSFileManager* files);

    const VRSExternalResourceIdentifier& GetRequested() const { return requested; }
    // The cursor last set; null before the first.
    HCURSOR GetShown() const { return shown; }

    // The resource id of a system cursor's path; none for a file's.
    static std::optional<uint32_t> SystemCursorId(const KTString& path);

protected:
    // Destroys a cursor that was loaded from a file.
    virtual void Destroy(HCURSOR loaded) { DestroyCursor(loaded); }

private:
    // Sets the cursor and forgets the one shown before, destroying it when
    // it was loaded from a file.
    void Show(HCURSOR cursor, bool fromFile);

    VRSExternalResourceIdentifier requested;
    VRSExternalResourceIdentifier applied;
    HCURSOR shown = nullptr;
    bool shownFromFile = false;
};
