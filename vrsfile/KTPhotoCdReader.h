#pragma once
#include "foundation/KTString.h"
#include "vrsfile/KTImageImporter.h"

// Reads Photo CD pictures through the outside library pcdlib32, loaded for
// each picture and freed after it. The library is looked for in the
// program's own folder first, and only then by name, so that a folder the
// publication makes current cannot put a library of its own in its place.
// The player installs one at start-up; the screen saver does not.
class KTPhotoCdReader : public KTImageImporter {
public:
    // The library's name without its extension.
    explicit KTPhotoCdReader(const char* library = "pcdlib32");

    // 0 on success; 1 when the library or one of its required calls is
    // missing; 2 when the library refuses the picture.
    uint16_t Import(Progress progress, int32_t user, const char* path, HGLOBAL& dib) override;

private:
    HMODULE FindLibrary() const;

    KTString library;
};
