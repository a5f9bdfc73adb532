#pragma once
#include "foundation/KTString.h"

// The save-file dialog in which the store-information action lets the user
// choose its target file: "Saving information to file", text files
// ("*.TXT"), asking before an existing file is overwritten, no read-only box,
// no owner window. Modal; queued actions still run under it through the
// event queue's timer.
class VRSSaveInformationDialog {
public:
    static constexpr const char* Title = "Saving information to file";
    // The name field's first text keeps at most this many characters.
    static constexpr int32_t MaxInitialName = 199;

    // False when cancelled (or the dialog failed); else the chosen path.
    static bool Choose(const KTString& initialName, KTString& chosen);
};
