#pragma once
#include <cstdint>

#include <windows.h>

// A reader of a picture format that the image loader does not decode itself:
// the import filters (CGM, JPEG, PCX, PNG, Targa) and the Photo CD library.
// They live in layers above this one or outside the program, so each
// installs itself here at start-up; a program that leaves one out (the
// screen saver reads BMP files only) installs nothing for it, and the loader
// answers "not supported" for those files.
class KTImageImporter {
public:
    // The formats, in the order in which the loader tries their extensions.
    enum Format { Pcx, Targa, Jpeg, Cgm, Png, PhotoCd, FormatCount };

    // Told how far a read has come; a non-zero answer asks to cancel. Its
    // argument is the reader's progress record (user value, done, total).
    using Progress = int32_t (*)(void* progress);

    // Status of an importer that is not installed.
    static constexpr uint16_t NotSupported = 0xFFFF;

    // Reads the picture file into a packed DIB in movable global memory,
    // whose handle it stores in dib. 0 on success, else the reader's status.
    virtual uint16_t Import(Progress progress, int32_t user, const char* path, HGLOBAL& dib) = 0;

    // The importer installed for a format; null removes it.
    static void Install(Format format, KTImageImporter* importer);
    // Reads through the importer installed for the format; NotSupported
    // without one.
    static uint16_t ImportWith(Format format, Progress progress, int32_t user, const char* path, HGLOBAL& dib);

protected:
    virtual ~KTImageImporter() = default;
};
