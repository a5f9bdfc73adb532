#include "vrsfile/KTImageImporter.h"

namespace {
KTImageImporter* installed[KTImageImporter::FormatCount] = {};
}

void KTImageImporter::Install(Format format, KTImageImporter* importer) {
    installed[format] = importer;
}

uint16_t KTImageImporter::ImportWith(Format format, Progress progress, int32_t user, const char* path,
                                     HGLOBAL& dib) {
    KTImageImporter* importer = installed[format];
    return importer ? importer->Import(progress, user, path, dib) : NotSupported;
}
