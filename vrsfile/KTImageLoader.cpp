#include "vrsfile/KTImageLoader.h"

#include <cstring>

#include "foundation/VRSLetterCase.h"
#include "vrsfile/KTBmpReader.h"
#include "vrsfile/KTPackedDib.h"

namespace {

// The outside readers' progress callback: the loader never cancels.
int32_t NeverCancel(void*) { return 0; }

struct ImportedExtension {
    const char* extension;
    KTImageImporter::Format format;
};

// In the order in which extensions are tried, after "BMP".
constexpr ImportedExtension ImportedExtensions[] = {
    {"PCX", KTImageImporter::Pcx}, {"TGA", KTImageImporter::Targa}, {"JPG", KTImageImporter::Jpeg},
    {"CGM", KTImageImporter::Cgm}, {"PNG", KTImageImporter::Png},   {"PCD", KTImageImporter::PhotoCd},
};

bool Is(const char* extension, const char* name) {
    return VRSLetterCase::EqualIgnoringCase(extension, int32_t(std::strlen(extension)), name,
                                            int32_t(std::strlen(name)));
}

} // namespace

bool KTImageLoader::Extension(const char* path, const char*& extension) {
    const char* dot = std::strrchr(path, '.');
    const char* separator = std::strrchr(path, '\\');
    if (!dot || dot == path || (separator && dot < separator))
        return false;
    extension = dot + 1;
    return true;
}

bool KTImageLoader::Load(const char* path) {
    Free();
    const char* extension = nullptr;
    if (!Extension(path, extension))
        return false;
    if (Is(extension, "BMP"))
        return KTBmpReader::Read(path, dib) && Accept();
    for (const ImportedExtension& imported : ImportedExtensions) {
        if (Is(extension, imported.extension))
            return Import(imported.format, path);
    }
    return false;
}

bool KTImageLoader::Import(KTImageImporter::Format format, const char* path) {
    HGLOBAL handle = nullptr;
    if (KTImageImporter::ImportWith(format, NeverCancel, 0, path, handle) != 0)
        return false;
    return dib.Adopt(handle) && Accept();
}

bool KTImageLoader::Accept() {
    KTPackedDib measures;
    if (!KTPackedDib::MeasureBlock(dib.Data(), dib.Size(), measures)) {
        Free();
        return false;
    }
    KTPackedDib::FlipToBottomUp(*reinterpret_cast<BITMAPINFOHEADER*>(dib.Data()), measures);
    dibSize = uint32_t(measures.packedSize);
    return true;
}

void KTImageLoader::Free() {
    dib.Free();
    dibSize = 0;
}
